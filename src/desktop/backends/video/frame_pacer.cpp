#include "desktop/backends/video/frame_pacer.hpp"

#include <algorithm>
#include <cmath>

namespace brindle::video {

int FramePacer::copiesFor(double seconds) {
    // A picture shows in the frame whose interval it arrived in; the small margin keeps a stamp
    // of exactly n / rate, which floating point may give as a hair less, in frame n.
    const auto slot = static_cast<std::int64_t>(std::floor(std::max(0.0, seconds) * rate_ + 1e-6));
    if (slot < next_) return 0;
    const auto copies = static_cast<int>(slot - next_ + 1);
    next_ = slot + 1;
    return copies;
}

int FramePacer::copiesToEnd(double endSeconds) {
    const auto end = static_cast<std::int64_t>(std::llround(std::max(0.0, endSeconds) * rate_));
    if (end <= next_ || next_ == 0) return 0;  // nothing to repeat before the first picture
    const auto copies = static_cast<int>(end - next_);
    next_ = end;
    return copies;
}

}  // namespace brindle::video
