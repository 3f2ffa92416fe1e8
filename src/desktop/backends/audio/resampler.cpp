#include "resampler.hpp"

#include <algorithm>
#include <cstdint>

namespace brindle::audio {
namespace {

// Sample of one channel at an integer frame index, holding the edge values beyond the ends.
float sampleAt(const DecodedAudio& source, std::int64_t frame, int channel) {
    const auto last = static_cast<std::int64_t>(source.frames()) - 1;
    const auto clamped = static_cast<std::size_t>(std::clamp<std::int64_t>(frame, 0, last));
    const int sourceChannel = std::min(channel, source.channels - 1);
    return source.samples[clamped * static_cast<std::size_t>(source.channels) +
                          static_cast<std::size_t>(sourceChannel)];
}

float catmullRom(float p0, float p1, float p2, float p3, float t) {
    const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
    const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c = -0.5f * p0 + 0.5f * p2;
    return ((a * t + b) * t + c) * t + p1;
}

}  // namespace

DecodedAudio convertToMixFormat(const DecodedAudio& source) {
    DecodedAudio out;
    out.name = source.name;
    out.sampleRate = kMixRate;
    out.channels = kMixChannels;
    const std::size_t inFrames = source.frames();
    if (inFrames == 0 || source.sampleRate <= 0 || source.channels <= 0) return out;

    const auto inRate = static_cast<std::uint64_t>(source.sampleRate);
    const std::uint64_t outFrames = (inFrames * std::uint64_t{kMixRate} + inRate / 2) / inRate;
    out.samples.resize(static_cast<std::size_t>(outFrames) * kMixChannels);
    const double step = static_cast<double>(source.sampleRate) / kMixRate;
    for (std::uint64_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto base = static_cast<std::int64_t>(position);
        const auto t = static_cast<float>(position - static_cast<double>(base));
        for (int c = 0; c < kMixChannels; ++c) {
            float value = source.sampleRate == kMixRate
                              ? sampleAt(source, base, c)
                              : catmullRom(sampleAt(source, base - 1, c), sampleAt(source, base, c),
                                           sampleAt(source, base + 1, c), sampleAt(source, base + 2, c), t);
            out.samples[static_cast<std::size_t>(i) * kMixChannels + static_cast<std::size_t>(c)] = value;
        }
    }
    return out;
}

}  // namespace brindle::audio
