/*
 * Parses WAV bytes into a PcmClip and measures its length and loudness. parseWav() walks the
 * chunks after the 12-byte header, takes the format from "fmt " and returns at the first "data"
 * chunk, so the format has to come earlier.
 */
#include "content_gen/wav_file.hpp"

#include <cmath>
#include <cstring>
#include <string>

namespace brindle::content {

namespace {

// Building the value byte by byte makes it independent of the host's byte order and of the
// pointer's alignment.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

double PcmClip::seconds() const {
    if (sampleRate <= 0 || channels <= 0) return 0;
    // samples counts every channel, so 88200 stereo samples at 44100 Hz last 1 second.
    return static_cast<double>(samples.size()) / channels / sampleRate;
}

double PcmClip::rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

Result<PcmClip> parseWav(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Error{"not a RIFF/WAVE file"};
    }
    PcmClip clip;
    bool haveFormat = false;
    std::size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        // Streaming writers leave the data size at 0 or 0xffffffff; the rest of the file is the data then.
        std::size_t size = le32(chunk + 4);
        // The loop condition guarantees 8 bytes for the chunk header, so this subtraction cannot
        // wrap.
        const std::size_t available = bytes.size() - offset - 8;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        if (size > available) {
            if (!isData) return Error{"chunk runs past the end of the file"};
            size = available;
        }
        if (isData && size == 0) size = available;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end with the bit depth at bytes 14 and 15 of the chunk body.
            if (size < 16) return Error{"format chunk too short"};
            const std::uint16_t format = le16(chunk + 8);
            clip.channels = le16(chunk + 10);
            // A rate above the int range turns negative here and fails the lower bound below.
            clip.sampleRate = static_cast<int>(le32(chunk + 12));
            const std::uint16_t bits = le16(chunk + 22);
            if (format != 1 || bits != 16) return Error{"only 16-bit PCM is supported"};
            if (clip.channels < 1 || clip.channels > 2) return Error{"only mono or stereo is supported"};
            if (clip.sampleRate < 8000 || clip.sampleRate > 192000) return Error{"implausible sample rate"};
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat) return Error{"data before format"};
            // An odd trailing byte is dropped.
            clip.samples.resize(size / 2);
            for (std::size_t i = 0; i < clip.samples.size(); ++i) {
                clip.samples[i] = static_cast<std::int16_t>(le16(chunk + 8 + 2 * i));
            }
            return clip;
        }
        // Chunks are padded to an even length that the size field omits: a size of 5 advances the
        // offset by 14.
        offset += 8 + size + (size & 1);
    }
    return Error{"no data chunk"};
}

}  // namespace brindle::content
