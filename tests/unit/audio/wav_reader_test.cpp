/*
 * Feeds WAV bytes to decodeWav and checks either the samples that come out or the text of the
 * refusal. Files come from two sources: encodeWav turns a generated tone into a valid file, and
 * buildWav puts a chosen header around raw data bytes, which reaches encodings and sample values a
 * tone would not. Where a test adds bytes to a finished file it also rewrites the RIFF size, so
 * that the reader gets as far as the part under test. A refusal is matched on a fragment of its
 * message, which ties the failure to its cause and not just to the fact of failing.
 */
#include "desktop/backends/audio/wav_reader.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "audio_fixtures.hpp"
#include "desktop/backends/audio/wav_writer.hpp"

namespace brindle::audio {
namespace {

using testing::buildWav;
using testing::makeSine;
using testing::putU16;
using testing::putU32;
using testing::WavLayout;

// Lets the byte tables be written as plain numbers and characters, since std::byte takes no
// implicit conversion from either. Values are expected to lie in 0 to 255; a larger one would lose
// its high bits in the cast.
std::vector<std::byte> bytesOf(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    for (int v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

TEST(WavReader, DecodesAWrittenStereoToneWithItsRateLengthAndSamples) {
    // A quarter of a second at 44100 Hz is 11025 frames, so 22050 interleaved samples in stereo.
    const DecodedAudio tone = makeSine(44100, 2, 0.25);
    const Result<DecodedAudio> result = decodeWav(encodeWav(tone), "tone");

    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value().name, "tone");
    EXPECT_EQ(result.value().sampleRate, 44100);
    EXPECT_EQ(result.value().channels, 2);
    EXPECT_DOUBLE_EQ(result.value().lengthSeconds(), tone.lengthSeconds());
    // The sizes have to match before the loop indexes both vectors with one counter, hence the
    // assertion that stops the test.
    ASSERT_EQ(result.value().samples.size(), tone.samples.size());
    for (std::size_t i = 0; i < tone.samples.size(); ++i) {
        // The file holds 16-bit samples, so a value may come back changed by rounding, but by no
        // more than about one step of that scale.
        ASSERT_NEAR(result.value().samples[i], tone.samples[i], 1.0 / 32767) << "sample " << i;
    }
}

// One encoding: the header to build, the raw data bytes behind it and the floats they must decode
// to.
struct EncodingCase {
    const char* label;
    WavLayout layout;
    std::vector<std::byte> data;
    std::vector<float> expected;
};

// Integer samples are little-endian and are divided by half their range. Signed 16-bit 00 80 is
// 0x8000, -32768 / 32768 = -1, and 00 40 is 16384 / 32768 = 0.5. The 8-bit form is unsigned with
// its middle at 128, so 0xC0 gives (192 - 128) / 128 = 0.5.
TEST(WavReader, ConvertsEverySupportedSampleEncodingToFloat) {
    float half = 0.5f;
    std::byte halfBytes[4];
    // The bytes are copied from a float in memory, so this case relies on a host that stores
    // floats little-endian, as WAV files do.
    std::memcpy(halfBytes, &half, 4);
    const std::vector<EncodingCase> cases = {
        {"unsigned 8-bit", {.bitsPerSample = 8}, bytesOf({0x00, 0x80, 0xC0}), {-1.0f, 0.0f, 0.5f}},
        {"signed 16-bit", {.bitsPerSample = 16}, bytesOf({0x00, 0x80, 0x00, 0x40}), {-1.0f, 0.5f}},
        {"signed 24-bit",
         {.bitsPerSample = 24},
         bytesOf({0x00, 0x00, 0x80, 0x00, 0x00, 0xC0}),
         {-1.0f, -0.5f}},
        {"signed 32-bit", {.bitsPerSample = 32}, bytesOf({0x00, 0x00, 0x00, 0x40}), {0.5f}},
        {"32-bit float",
         {.formatTag = 3, .bitsPerSample = 32},
         {halfBytes[0], halfBytes[1], halfBytes[2], halfBytes[3]},
         {0.5f}},
        {"extensible 16-bit stereo",
         {.formatTag = 0xFFFE, .channels = 2, .bitsPerSample = 16},
         bytesOf({0x00, 0x40, 0x00, 0xC0}),
         {0.5f, -0.5f}},
    };
    for (const EncodingCase& c : cases) {
        const Result<DecodedAudio> result = decodeWav(buildWav(c.layout, c.data), c.label);
        ASSERT_TRUE(result.ok()) << c.label << ": " << result.error().message;
        // Exact comparison works because every expected value is a small binary fraction that a
        // float holds without rounding.
        EXPECT_EQ(result.value().samples, c.expected) << c.label;
    }
}

TEST(WavReader, SkipsUnknownChunksIncludingTheirPadByte) {
    std::vector<std::byte> file = buildWav({}, bytesOf({0x00, 0x40}));
    // Insert an odd-sized LIST chunk (3 bytes + 1 pad) before the fmt chunk.
    const std::vector<std::byte> list = bytesOf({'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    // Offset 12 is just past "RIFF", the size field and "WAVE", where the first chunk starts. The
    // inserted chunk states 3 bytes but takes 4 after its header; a reader that ignored the pad
    // would look for the fmt chunk one byte too early.
    file.insert(file.begin() + 12, list.begin(), list.end());
    // The RIFF size counts what follows its own 8-byte header, so it has to grow with the 12
    // inserted bytes.
    putU32(file, 4, static_cast<std::uint32_t>(file.size() - 8));

    const Result<DecodedAudio> result = decodeWav(file, "listed");
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value().samples, std::vector<float>{0.5f});
}

TEST(WavReader, ReplacesNonFiniteFloatSamplesWithSilence) {
    // NaN compares unequal to everything, itself included, so the equality with 0.0f below holds
    // only if the sample was really replaced.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::byte> data(4);
    std::memcpy(data.data(), &nan, 4);
    const Result<DecodedAudio> result =
        decodeWav(buildWav({.formatTag = 3, .bitsPerSample = 32}, data), "nan");
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value().samples, std::vector<float>{0.0f});
}

// One way to spoil a valid file: the edit is made in place, and the error must contain the given
// fragment.
struct HostileCase {
    const char* label;
    std::function<void(std::vector<std::byte>&)> damage;
    const char* expectedError;
};

TEST(WavReader, RefusesFilesThatLieOrAskForTooMuch) {
    // Offsets in the canonical 44-byte header: RIFF size 4, fmt size 16, tag 20, channels 22,
    // rate 24, block align 32, bits 34, data size 40.
    const std::vector<HostileCase> cases = {
        {"empty", [](auto& f) { f.clear(); }, "not a RIFF/WAVE file"},
        {"not WAVE", [](auto& f) { f[8] = std::byte{'X'}; }, "not a RIFF/WAVE file"},
        {"RIFF size beyond the file", [](auto& f) { putU32(f, 4, 0xFFFFFFF0u); }, "RIFF size claims"},
        {"data size beyond the file", [](auto& f) { putU32(f, 40, 0x7FFFFFFFu); }, "claims 2147483647 bytes"},
        {"fmt size beyond the file", [](auto& f) { putU32(f, 16, 1000); }, "claims 1000 bytes"},
        {"truncated data", [](auto& f) { f.resize(f.size() - 3); }, "RIFF size claims"},
        {"no data chunk", [](auto& f) { f[36] = std::byte{'x'}; }, "no data chunk"},
        {"no fmt chunk", [](auto& f) { f[12] = std::byte{'x'}; }, "no fmt chunk"},
        {"compressed encoding", [](auto& f) { putU16(f, 20, 2); }, "unsupported encoding 2"},
        {"absurd channel count", [](auto& f) { putU16(f, 22, 65535); }, "unsupported channel count 65535"},
        {"zero channels", [](auto& f) { putU16(f, 22, 0); }, "unsupported channel count 0"},
        {"absurd rate", [](auto& f) { putU32(f, 24, 4000000000u); }, "unsupported sample rate"},
        {"12-bit samples", [](auto& f) { putU16(f, 34, 12); }, "unsupported sample size of 12 bits"},
        {"block align mismatch", [](auto& f) { putU16(f, 32, 7); }, "block align 7"},
        {"partial frame",
         [](auto& f) {
             // One more data byte makes 201, which 2-byte frames do not divide. Both sizes are
             // brought into line with the longer file, so that the frame check is what refuses it
             // and not a size check.
             f.push_back(std::byte{0});
             putU32(f, 40, 201);
             putU32(f, 4, static_cast<std::uint32_t>(f.size() - 8));
         },
         "not a whole number of frames"},
    };
    const std::vector<std::byte> valid = encodeWav(makeSine(8000, 1, 0.0125));  // 100 frames, 200 bytes
    ASSERT_TRUE(decodeWav(valid, "valid").ok());
    for (const HostileCase& c : cases) {
        // Each case starts from a fresh copy, so one edit cannot hide or cause the error of the
        // next.
        std::vector<std::byte> file = valid;
        c.damage(file);
        const Result<DecodedAudio> result = decodeWav(file, "hostile");
        EXPECT_FALSE(result.ok()) << c.label;
        EXPECT_NE(result.error().message.find(c.expectedError), std::string::npos)
            << c.label << ": " << result.error().message;
        EXPECT_NE(result.error().message.find("'hostile'"), std::string::npos) << "the error names the clip";
    }
}

TEST(WavReader, RefusesASecondDataChunk) {
    std::vector<std::byte> file = buildWav({}, bytesOf({0x00, 0x40}));
    // The second chunk is well formed and the RIFF size covers it, which leaves its being a
    // duplicate as the reason for the refusal.
    const std::vector<std::byte> extra = bytesOf({'d', 'a', 't', 'a', 2, 0, 0, 0, 0x00, 0x40});
    file.insert(file.end(), extra.begin(), extra.end());
    putU32(file, 4, static_cast<std::uint32_t>(file.size() - 8));
    EXPECT_NE(decodeWav(file, "twice").error().message.find("more than one data chunk"), std::string::npos);
}

TEST(WavReader, RefusesAudioLongerThanTheLimitBeforeDecodingIt) {
    const std::vector<std::byte> file = encodeWav(makeSine(8000, 1, 2.0));
    // The limit is inclusive: exactly 2.0 seconds passes under a limit of 2.0, while the same file
    // fails under 1.5.
    EXPECT_TRUE(decodeWav(file, "long", {.maxSeconds = 2.0}).ok());
    EXPECT_NE(decodeWav(file, "long", {.maxSeconds = 1.5}).error().message.find("longer than the limit"),
              std::string::npos);
}

}  // namespace
}  // namespace brindle::audio
