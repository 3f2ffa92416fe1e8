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
    const auto stride = static_cast<std::size_t>(source.channels);
    const auto last = static_cast<std::int64_t>(inFrames) - 1;
    for (std::uint64_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto base = static_cast<std::int64_t>(position);
        const auto t = static_cast<float>(position - static_cast<double>(base));
        // Away from the ends the four neighbours need no clamping.
        const bool interior = base >= 1 && base + 2 <= last;
        float* frame = &out.samples[static_cast<std::size_t>(i) * kMixChannels];
        for (int c = 0; c < kMixChannels; ++c) {
            const int sourceChannel = std::min(c, source.channels - 1);
            // An output channel fed by the same source channel as the one before is a copy of it
            // (a mono source on both stereo channels): the same value without computing it twice.
            if (c > 0 && sourceChannel == std::min(c - 1, source.channels - 1)) {
                frame[c] = frame[c - 1];
                continue;
            }
            if (source.sampleRate == kMixRate) {
                frame[c] = sampleAt(source, base, c);
            } else if (interior) {
                const float* p = &source.samples[static_cast<std::size_t>(base - 1) * stride +
                                                 static_cast<std::size_t>(sourceChannel)];
                frame[c] = catmullRom(p[0], p[stride], p[2 * stride], p[3 * stride], t);
            } else {
                frame[c] = catmullRom(sampleAt(source, base - 1, c), sampleAt(source, base, c),
                                      sampleAt(source, base + 1, c), sampleAt(source, base + 2, c), t);
            }
        }
    }
    return out;
}

}  // namespace brindle::audio
