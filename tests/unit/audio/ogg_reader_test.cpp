/*
 * Tests decodeOgg() on streams that the fixtures encode from sine tones, so the right answer is
 * known in advance. Intact streams must come back with their format, exact length and nearly the
 * same waveform. Copies that are then cut, extended or overwritten must be refused with a telling
 * message, and so must streams beyond the decode limits. The last test changes only the length a
 * stream claims, which must not decide how much audio comes out.
 */
#include "desktop/backends/audio/ogg_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "audio_fixtures.hpp"

namespace brindle::audio {
namespace {

using testing::encodeOgg;
using testing::makeSine;

double rmsDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0.0;
    // The loop runs over the length of `a`, so `b` must be at least as long and `a` must not be
    // empty. The caller asserts equal frame counts first.
    for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

TEST(OggReader, DecodesAnEncodedToneWithItsRateChannelsLengthAndShape) {
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case{44100, 1}, Case{48000, 2}, Case{22050, 2}}) {
        const DecodedAudio tone = makeSine(c.rate, c.channels, 0.5);
        const Result<DecodedAudio> result = decodeOgg(encodeOgg(tone), "tone");

        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_EQ(result.value().name, "tone");
        EXPECT_EQ(result.value().sampleRate, c.rate);
        EXPECT_EQ(result.value().channels, c.channels);
        // An assertion rather than an expectation, because the sample comparison below relies on
        // equal lengths.
        ASSERT_EQ(result.value().frames(), tone.frames()) << "rate " << c.rate;
        EXPECT_NEAR(result.value().lengthSeconds(), 0.5, 1e-9);
        // Vorbis is lossy: the decoded tone follows the original closely, not exactly.
        EXPECT_LT(rmsDifference(result.value().samples, tone.samples), 0.02) << "rate " << c.rate;
    }
}

struct HostileCase {
    const char* label;
    // Edits a copy of the valid stream in place, so the cases don't affect one another.
    std::function<void(std::vector<std::byte>&)> damage;
    // A part of the message is enough; the full text may say more.
    const char* expectedError;
};

TEST(OggReader, RefusesDamagedStreamsWithAReason) {
    const std::vector<std::byte> valid = encodeOgg(makeSine(44100, 1, 0.5));
    // The undamaged stream has to decode first, or the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(decodeOgg(valid, "valid").ok());
    const std::vector<HostileCase> cases = {
        {"empty", [](auto& s) { s.clear(); }, "empty stream"},
        {"cut in the middle", [](auto& s) { s.resize(s.size() / 2); }, "truncated"},
        {"cut after the last whole page", [](auto& s) { s.resize(s.size() - 1); }, "truncated"},
        {"garbage after the end", [](auto& s) { s.push_back(std::byte{'x'}); }, "truncated page header"},
        {"not Ogg", [](auto& s) { s[0] = std::byte{'X'}; }, "no page capture pattern"},
        {"headers scrambled",
         [](auto& s) {
             // A Vorbis stream opens with a page of 58 bytes: a 27-byte header, one length byte
             // and the 30-byte identification packet. Bytes 29 to 57 are that packet without its
             // leading type byte, so the page framing stays intact. Only the clip's name is looked
             // for in the error.
             for (std::size_t i = 28 + 1; i < 58; ++i) s[i] = std::byte{0x5A};
         },
         "Ogg 'hostile'"},
    };
    for (const HostileCase& c : cases) {
        std::vector<std::byte> stream = valid;
        c.damage(stream);
        const Result<DecodedAudio> result = decodeOgg(stream, "hostile");
        EXPECT_FALSE(result.ok()) << c.label;
        EXPECT_NE(result.error().message.find(c.expectedError), std::string::npos)
            << c.label << ": " << result.error().message;
    }
}

TEST(OggReader, RefusesMoreChannelsOrMoreSecondsThanTheLimitsAllow) {
    const std::vector<std::byte> surround = encodeOgg(makeSine(44100, 3, 0.1));
    EXPECT_NE(decodeOgg(surround, "surround").error().message.find("unsupported channel count 3"),
              std::string::npos);

    const std::vector<std::byte> tone = encodeOgg(makeSine(44100, 1, 1.0));
    // The limit is inclusive: a tone of exactly 1.0 s passes a limit of 1.0 s.
    EXPECT_TRUE(decodeOgg(tone, "tone", {.maxSeconds = 1.0}).ok());
    EXPECT_NE(decodeOgg(tone, "tone", {.maxSeconds = 0.5}).error().message.find("longer than the limit"),
              std::string::npos);
}

TEST(OggReader, AStreamWhoseLastPageClaimsHoursDecodesToWhatItsPagesHold) {
    std::vector<std::byte> stream = encodeOgg(makeSine(44100, 1, 0.2));
    // Decoded before the stream is altered in place, to give the true length for comparison.
    const Result<DecodedAudio> honest = decodeOgg(stream, "honest");
    ASSERT_TRUE(honest.ok()) << honest.error().message;

    // Claims 793,800,000 frames, or five hours, for 0.2 s of sound. The checksum is made to match,
    // so the page is not turned away as corrupt and the claim itself reaches the decoder.
    testing::setLastGranulePosition(stream, std::uint64_t{44100} * 3600 * 5);
    const Result<DecodedAudio> forged = decodeOgg(stream, "forged");
    ASSERT_TRUE(forged.ok()) << forged.error().message;
    // Without a believable end mark the encoder's padding of the last block is kept, no more.
    EXPECT_GE(forged.value().frames(), honest.value().frames());
    // Leaves 0.05 s of room for the padding, far less than the claimed length.
    EXPECT_LT(forged.value().lengthSeconds(), 0.25);
}

}  // namespace
}  // namespace brindle::audio
