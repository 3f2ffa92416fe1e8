/*
 * Turns a RIFF/WAVE image in memory into interleaved float samples. `decodeWav` walks the chunks
 * once and only remembers where the fmt and data bodies lie, so their order in the file does not
 * matter. `parseFormat` then fills a `WavFormat`, and the later steps divide and index by its
 * fields without checking them again. `sampleAt` converts one sample at a time, after the size and
 * length checks have passed.
 */
#include "wav_reader.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace brindle::audio {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMinFmtSize = 16;
constexpr std::size_t kExtensibleFmtSize = 40;

// Builds the value from single bytes, low byte first, so neither the host's byte order nor the
// alignment of `at` matters. The caller must make sure that `at + 1` is inside the span.
uint16_t readU16(std::span<const std::byte> b, std::size_t at) {
    return static_cast<uint16_t>(std::to_integer<unsigned>(b[at]) |
                                 (std::to_integer<unsigned>(b[at + 1]) << 8));
}

uint32_t readU32(std::span<const std::byte> b, std::size_t at) {
    return static_cast<uint32_t>(readU16(b, at)) | (static_cast<uint32_t>(readU16(b, at + 2)) << 16);
}

// Compares the four characters and leaves out the literal's terminating zero; the caller
// guarantees four readable bytes at `at`.
bool hasTag(std::span<const std::byte> b, std::size_t at, const char (&tag)[5]) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct WavFormat {
    uint16_t encoding = 0;  // kFormatPcm or kFormatFloat once the extensible wrapper is removed
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::size_t blockAlign = 0;
};

// Reads and validates the fmt chunk into `out`.
Status<> parseFormat(std::span<const std::byte> fmt, const DecodeLimits& limits, WavFormat& out) {
    if (fmt.size() < kMinFmtSize)
        return Error{"fmt chunk is " + std::to_string(fmt.size()) + " bytes, need 16"};
    uint16_t tag = readU16(fmt, 0);
    out.channels = readU16(fmt, 2);
    // Stays unsigned until the range check below, so a value above the int range is refused
    // instead of turning negative.
    uint32_t rate = readU32(fmt, 4);
    out.blockAlign = readU16(fmt, 12);
    out.bitsPerSample = readU16(fmt, 14);
    if (tag == kFormatExtensible) {
        if (fmt.size() < kExtensibleFmtSize) return Error{"extensible fmt chunk is too short"};
        tag = readU16(fmt, 24);  // the first two bytes of the sub-format GUID are the plain format tag
    }
    if (tag != kFormatPcm && tag != kFormatFloat) return Error{"unsupported encoding " + std::to_string(tag)};
    out.encoding = tag;
    if (out.channels < 1 || out.channels > limits.maxChannels) {
        return Error{"unsupported channel count " + std::to_string(out.channels)};
    }
    if (rate < static_cast<uint32_t>(limits.minSampleRate) ||
        rate > static_cast<uint32_t>(limits.maxSampleRate)) {
        return Error{"unsupported sample rate " + std::to_string(rate)};
    }
    out.sampleRate = static_cast<int>(rate);
    bool pcmBitsOk = out.bitsPerSample == 8 || out.bitsPerSample == 16 || out.bitsPerSample == 24 ||
                     out.bitsPerSample == 32;
    // Float is accepted at 32 bits only, because `sampleAt` tells the two encodings apart only in
    // its 32-bit branch.
    if ((tag == kFormatPcm && !pcmBitsOk) || (tag == kFormatFloat && out.bitsPerSample != 32)) {
        return Error{"unsupported sample size of " + std::to_string(out.bitsPerSample) + " bits"};
    }
    // Stereo at 24 bits gives 2 * 3 = 6 bytes per frame. Requiring equality also guarantees a
    // non-zero `blockAlign`, since there is at least one channel of at least 8 bits; `decodeWav`
    // divides by it.
    std::size_t expectedAlign =
        static_cast<std::size_t>(out.channels) * static_cast<std::size_t>(out.bitsPerSample / 8);
    if (out.blockAlign != expectedAlign) {
        return Error{"block align " + std::to_string(out.blockAlign) + " does not match " +
                     std::to_string(expectedAlign)};
    }
    return {};
}

// Scales one sample by its format's full range, so integer PCM lands in -1.0 up to just under 1.0.
// `format` must have passed `parseFormat`: any width other than 8, 16 or 24 is read as four bytes.
float sampleAt(std::span<const std::byte> b, std::size_t at, const WavFormat& format) {
    switch (format.bitsPerSample) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1.0, 128 becomes 0.0
            // and 255 about 0.992.
            return (static_cast<float>(std::to_integer<int>(b[at])) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(readU16(b, at))) / 32768.0f;
        case 24: {
            uint32_t raw = readU16(b, at) | (std::to_integer<uint32_t>(b[at + 2]) << 16);
            // For example, raw 0xFFFFFF shifts to 0xFFFFFF00, which is -256 as a signed value, and
            // shifting back gives -1.
            int32_t value = static_cast<int32_t>(raw << 8) >> 8;  // sign-extend from bit 23
            return static_cast<float>(value) / 8388608.0f;
        }
        default: {
            uint32_t raw = readU32(b, at);
            if (format.encoding == kFormatPcm) {
                // A double holds every 32-bit integer exactly, so precision is lost only in the
                // final cast to float.
                return static_cast<float>(static_cast<double>(static_cast<int32_t>(raw)) / 2147483648.0);
            }
            float value;
            std::memcpy(&value, &raw, sizeof value);
            // A hostile NaN or infinity would poison every mix it takes part in.
            return std::isfinite(value) ? value : 0.0f;
        }
    }
}

}  // namespace

Result<DecodedAudio> decodeWav(std::span<const std::byte> bytes, const std::string& name,
                               const DecodeLimits& limits) {
    auto fail = [&name](const std::string& why) { return Error{"WAV '" + name + "': " + why}; };
    if (bytes.size() < 12 || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) {
        return fail("not a RIFF/WAVE file");
    }
    // The size field does not count the 8 bytes of tag and size before it. Bytes after `riffEnd`
    // are ignored, and a size too small to hold a chunk ends as a missing fmt chunk.
    std::size_t riffEnd = std::size_t{8} + readU32(bytes, 4);
    if (riffEnd > bytes.size()) {
        return fail("RIFF size claims " + std::to_string(riffEnd) + " bytes but the file has " +
                    std::to_string(bytes.size()));
    }

    std::optional<std::span<const std::byte>> fmtChunk;
    std::optional<std::span<const std::byte>> dataChunk;
    std::size_t at = 12;
    while (at + kChunkHeaderSize <= riffEnd) {
        std::size_t size = readU32(bytes, at + 4);
        std::size_t body = at + kChunkHeaderSize;
        // The loop condition ensures `body <= riffEnd`, so the subtraction cannot wrap, and the
        // claimed size is never added to an offset before it has been checked.
        if (size > riffEnd - body) {
            return fail("chunk at offset " + std::to_string(at) + " claims " + std::to_string(size) +
                        " bytes but only " + std::to_string(riffEnd - body) + " remain");
        }
        auto content = bytes.subspan(body, size);
        if (hasTag(bytes, at, "fmt ")) {
            if (fmtChunk) return fail("more than one fmt chunk");
            fmtChunk = content;
        } else if (hasTag(bytes, at, "data")) {
            if (dataChunk) return fail("more than one data chunk");
            dataChunk = content;
        }
        // A 5-byte chunk at offset 12 has its body at 20 and the next header at 26. If the last
        // chunk lacks its pad byte, `at` passes `riffEnd` by one and the loop simply ends.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!fmtChunk) return fail("no fmt chunk");
    if (!dataChunk) return fail("no data chunk");

    WavFormat format;
    if (Status<> parsed = parseFormat(*fmtChunk, limits, format); !parsed)
        return fail(parsed.error().message);
    // A partial last frame is refused, which keeps `sampleCount * bytesPerSample` equal to the
    // data size and every read below in bounds.
    if (dataChunk->size() % format.blockAlign != 0) {
        return fail("data size " + std::to_string(dataChunk->size()) + " is not a whole number of frames");
    }
    std::size_t frames = dataChunk->size() / format.blockAlign;
    // Runs before the resize, so an overlong clip is refused without reserving memory for it. Both
    // limits share one message, even when the sample count is the one exceeded.
    if (static_cast<double>(frames) > limits.maxSeconds * format.sampleRate ||
        frames * static_cast<std::size_t>(format.channels) > limits.maxSamples) {
        return fail("longer than the limit of " + std::to_string(limits.maxSeconds) + " seconds");
    }

    DecodedAudio audio;
    audio.name = name;
    audio.sampleRate = format.sampleRate;
    audio.channels = format.channels;
    std::size_t sampleCount = frames * static_cast<std::size_t>(format.channels);
    std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
    audio.samples.resize(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        audio.samples[i] = sampleAt(*dataChunk, i * bytesPerSample, format);
    }
    return audio;
}

}  // namespace brindle::audio
