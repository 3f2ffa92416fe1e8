/*
 * Tests the entry points that take the bytes of a sound file, tell Ogg Vorbis from WAV by content
 * and hand them to the matching decoder. loadClip() is expected to return audio converted to the
 * mix format, while probeClip() reports the file's own rate, channels and length. The probe and
 * decodeClip() have to agree on which files are acceptable.
 */
#include "desktop/backends/audio/clip_loader.hpp"

#include <gtest/gtest.h>

#include "audio_fixtures.hpp"
#include "desktop/backends/audio/wav_writer.hpp"

namespace brindle::audio {
namespace {

TEST(ClipLoader, RecognisesOggAndWavAndDeliversThemInTheMixFormat) {
    const DecodedAudio tone = testing::makeSine(22050, 1, 0.25);
    for (const auto& [label, bytes] :
         {std::pair{"wav", encodeWav(tone)}, std::pair{"ogg", testing::encodeOgg(tone)}}) {
        // The label is only a name for the clip and for messages; the format has to be found in
        // the bytes.
        const Result<std::shared_ptr<const DecodedAudio>> result = loadClip(bytes, label);
        ASSERT_TRUE(result.ok()) << label << ": " << result.error().message;
        EXPECT_TRUE(result.value()->isMixFormat()) << label;
        EXPECT_EQ(result.value()->name, label);
        // The tone is resampled from 22050 Hz, so its length may be off by up to one frame at the
        // mix rate.
        EXPECT_NEAR(result.value()->lengthSeconds(), 0.25, 1.0 / kMixRate) << label;
    }
}

TEST(ClipLoader, PassesOnTheDecodersReasonForRefusing) {
    std::vector<std::byte> broken = encodeWav(testing::makeSine(22050, 1, 0.1));
    // The first 100 bytes still identify the file as WAV, so the refusal must come from the WAV
    // decoder and carry the clip's name, not the message for unknown formats.
    broken.resize(100);
    const Result<std::shared_ptr<const DecodedAudio>> result = loadClip(broken, "broken");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("WAV 'broken'"), std::string::npos) << result.error().message;
}

TEST(ClipLoader, RefusesBytesThatAreNeitherOggNorWav) {
    const std::vector<std::byte> mp3{std::byte{'I'}, std::byte{'D'}, std::byte{'3'}, std::byte{4}};
    // Empty input takes the same path as a foreign format: it is refused with the same message.
    for (const auto& bytes : {mp3, std::vector<std::byte>{}}) {
        const Result<std::shared_ptr<const DecodedAudio>> result = loadClip(bytes, "song");
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error().message.find("neither Ogg Vorbis nor WAV"), std::string::npos)
            << result.error().message;
    }
}

TEST(ClipLoader, TheProbeGivesTheFilesLengthAndRefusesWhatDecodingRefuses) {
    const DecodedAudio tone = testing::makeSine(22050, 1, 0.25);
    const std::vector<std::byte> wav = encodeWav(tone);
    const std::vector<std::byte> ogg = testing::encodeOgg(tone);
    // The limit of 0.1 s is below the tone's 0.25 s, so intact files are refused for length alone.
    const DecodeLimits shortest{.maxSeconds = 0.1};
    const struct {
        const char* label;
        std::vector<std::byte> bytes;
        DecodeLimits limits;
        bool good;
    } cases[] = {
        {"wav", wav, {}, true},
        {"ogg", ogg, {}, true},
        {"cut wav", {wav.begin(), wav.begin() + 100}, {}, false},
        {"cut ogg", {ogg.begin(), ogg.end() - 40}, {}, false},
        {"wav over the length limit", wav, shortest, false},
        {"ogg over the length limit", ogg, shortest, false},
        {"neither", {std::byte{'I'}, std::byte{'D'}, std::byte{'3'}, std::byte{4}}, {}, false},
    };
    for (const auto& c : cases) {
        const Result<ClipInfo> probed = probeClip(c.bytes, c.label, c.limits);
        EXPECT_EQ(probed.ok(), c.good) << c.label;
        // Probe and decoder run on the same bytes and limits and must give the same verdict;
        // otherwise a clip could pass the probe and then fail when it is decoded.
        EXPECT_EQ(decodeClip(c.bytes, c.label, c.limits).ok(), c.good) << c.label;
        if (!probed.ok()) continue;
        EXPECT_EQ(probed.value().sampleRate, 22050) << c.label;
        EXPECT_EQ(probed.value().channels, 1) << c.label;
        // The count is in frames at the file's own 22050 Hz, not at the mix rate, so it must equal
        // the source tone's exactly, for Ogg too.
        EXPECT_EQ(probed.value().frames, tone.frames()) << c.label;
    }
}

}  // namespace
}  // namespace brindle::audio
