/*
 * Checks encodeWav from both sides: the header fields are read straight from the bytes, and the
 * samples are read back through decodeWav. The second half therefore depends on the reader being
 * right about the same two encodings.
 */
#include "desktop/backends/audio/wav_writer.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "audio_fixtures.hpp"
#include "desktop/backends/audio/wav_reader.hpp"

namespace brindle::audio {
namespace {

// Puts a little-endian 32-bit field together byte by byte, so the result does not depend on the
// host's byte order. The caller must leave four bytes after the offset.
std::uint32_t u32At(const std::vector<std::byte>& b, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::to_integer<std::uint32_t>(b[at + i]) << (8 * i);
    return value;
}

TEST(WavWriter, WritesACanonicalHeaderWhoseSizesAddUp) {
    const DecodedAudio tone = testing::makeSine(22050, 2, 0.1);
    const std::vector<std::byte> file = encodeWav(tone);

    ASSERT_EQ(file.size(), 44 + tone.samples.size() * 2);
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    EXPECT_EQ(u32At(file, 4), file.size() - 8);
    EXPECT_EQ(u32At(file, 24), 22050u);
    // Two channels of 2 bytes each make 4 bytes a frame, 88200 bytes a second.
    EXPECT_EQ(u32At(file, 28), 22050u * 4) << "byte rate";
    EXPECT_EQ(u32At(file, 40), tone.samples.size() * 2) << "data size";
}

TEST(WavWriter, FloatFilesReadBackExactlyAndPcmFilesClampOutOfRangeSamples) {
    DecodedAudio loud = testing::makeSine(48000, 1, 0.01);
    loud.samples[0] = 1.5f;
    loud.samples[1] = -3.0f;

    const Result<DecodedAudio> asFloat = decodeWav(encodeWav(loud, WavEncoding::Float32), "float");
    ASSERT_TRUE(asFloat.ok()) << asFloat.error().message;
    EXPECT_EQ(asFloat.value().samples, loud.samples);

    const Result<DecodedAudio> asPcm = decodeWav(encodeWav(loud, WavEncoding::Pcm16), "pcm");
    ASSERT_TRUE(asPcm.ok()) << asPcm.error().message;
    // The largest 16-bit sample is 32767, which over 32768 is about 0.99997, so full scale needs a
    // small tolerance.
    EXPECT_NEAR(asPcm.value().samples[0], 1.0f, 1e-4);
    EXPECT_NEAR(asPcm.value().samples[1], -1.0f, 1e-4);
}

}  // namespace
}  // namespace brindle::audio
