// How much of a sound's energy lies above a frequency: an averaged spectrum (Blackman-Harris
// windows of 4096 frames, half overlapping) of one channel, split at the given edge. The window's
// side lobes sit about 92 dB down, so strong speech does not leak into the band being measured.
#pragma once

#include <cstddef>
#include <vector>

namespace brindle::audio::testing {

struct BandSplit {
    double below = 0.0;  // energy of the bins under the edge, the constant one left out
    double above = 0.0;  // energy of the bins at or above the edge
    // The band above the edge against the rest, in dB (very negative: nothing up there).
    double aboveDecibels() const;
};

// `samples` are interleaved with `channels` channels; `channel` is the one measured.
BandSplit splitEnergy(const std::vector<float>& samples, int channels, int channel, int sampleRate,
                      double edgeHz);

}  // namespace brindle::audio::testing
