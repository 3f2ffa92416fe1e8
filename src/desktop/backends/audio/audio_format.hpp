// The sample format shared by the decoders, the resampler and the mixer.
//
// Decoders produce `DecodedAudio` at the file's own rate and channel count; `convertToMixFormat`
// turns it into the mixer's format (48 kHz, interleaved stereo) once, at load, so that mixing is
// a plain copy-and-add. `DecodeLimits` bound what untrusted files may ask for before anything
// large is allocated.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brindle::audio {

inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;

struct DecodedAudio {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, nominally in [-1, 1]

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    bool isMixFormat() const { return sampleRate == kMixRate && channels == kMixChannels; }
};

// What a file holds, known from its headers: its own rate and channel count and its length.
struct ClipInfo {
    int sampleRate = 0;
    int channels = 0;
    std::size_t frames = 0;

    double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// What a downloaded file is allowed to claim. Everything beyond these is refused, not clipped.
struct DecodeLimits {
    int maxChannels = 2;
    int minSampleRate = 8000;
    int maxSampleRate = 192000;
    double maxSeconds = 15.0 * 60.0;  // the longest audio story, with room to spare
    // Interleaved samples at the file's own rate, so a 192 kHz file cannot ask for four times
    // the memory of a 48 kHz one.
    std::size_t maxSamples = std::size_t{15} * 60 * kMixRate * kMixChannels;
};

}  // namespace brindle::audio
