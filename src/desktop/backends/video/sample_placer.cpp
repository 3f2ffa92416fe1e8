/*
 * Turns time stamps into frame positions on one timeline whose end only moves forward. Both
 * methods assume that the caller writes exactly what they return.
 */
#include "desktop/backends/video/sample_placer.hpp"

#include <algorithm>
#include <cmath>

namespace brindle::video {

SamplePlacement SamplePlacer::place(double seconds, std::int64_t frames) {
    SamplePlacement placement;
    const std::int64_t start = std::llround(seconds * rate_);
    if (start > end_ + tolerance_) {
        // At 48000 Hz with the end at 48000, a stamp of 1.05 s gives 50400 - 48000 = 2400 silent
        // frames.
        placement.silenceBefore = start - end_;
    } else if (start < end_ - tolerance_) {
        placement.skip = std::min(frames, end_ - start);
    }
    placement.keep = frames - placement.skip;
    end_ += placement.silenceBefore + placement.keep;
    return placement;
}

std::int64_t SamplePlacer::silenceTo(double seconds) {
    const std::int64_t target = std::llround(std::max(0.0, seconds) * rate_);
    const std::int64_t silence = std::max<std::int64_t>(0, target - end_);
    end_ += silence;
    return silence;
}

}  // namespace brindle::video
