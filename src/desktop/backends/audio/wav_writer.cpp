/*
 * Builds a WAV image in memory: a fixed 44-byte header, then the samples in the order they are
 * stored. All numbers go through `ByteWriter`, which appends them low byte first whatever the
 * host's byte order.
 */
#include "wav_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace brindle::audio {
namespace {

class ByteWriter {
  public:
    // Keeps a reference, so the vector must outlive the writer.
    explicit ByteWriter(std::vector<std::byte>& out) : out_(out) {}

    void tag(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::byte>(text[i]));
    }
    void u16(uint16_t value) {
        out_.push_back(static_cast<std::byte>(value & 0xFF));
        out_.push_back(static_cast<std::byte>(value >> 8));
    }
    void u32(uint32_t value) {
        u16(static_cast<uint16_t>(value & 0xFFFF));
        u16(static_cast<uint16_t>(value >> 16));
    }

  private:
    std::vector<std::byte>& out_;
};

}  // namespace

std::vector<std::byte> encodeWav(const DecodedAudio& audio, WavEncoding encoding) {
    const bool isFloat = encoding == WavEncoding::Float32;
    const uint16_t bytesPerSample = isFloat ? 4 : 2;
    const auto channels = static_cast<uint16_t>(audio.channels);
    const auto dataSize = static_cast<uint32_t>(audio.samples.size() * bytesPerSample);
    const auto blockAlign = static_cast<uint16_t>(channels * bytesPerSample);

    std::vector<std::byte> out;
    out.reserve(44 + dataSize);
    ByteWriter w(out);
    w.tag("RIFF");
    // Counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk with its
    // header, 8 for the data header, then the samples.
    w.u32(36 + dataSize);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    w.u16(isFloat ? 3 : 1);
    w.u16(channels);
    w.u32(static_cast<uint32_t>(audio.sampleRate));
    w.u32(static_cast<uint32_t>(audio.sampleRate) * blockAlign);
    w.u16(blockAlign);
    w.u16(static_cast<uint16_t>(bytesPerSample * 8));
    w.tag("data");
    w.u32(dataSize);
    for (float sample : audio.samples) {
        if (isFloat) {
            // Float samples keep their exact bits and are not clamped, so values beyond 1.0
            // survive.
            uint32_t raw;
            std::memcpy(&raw, &sample, sizeof raw);
            w.u32(raw);
        } else {
            // Clamping comes first because converting a float outside the int16 range is
            // undefined. The scale is symmetric: -1.0 becomes -32767, and -32768 is never written.
            float scaled = std::round(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
            w.u16(static_cast<uint16_t>(static_cast<int16_t>(scaled)));
        }
    }
    return out;
}

}  // namespace brindle::audio
