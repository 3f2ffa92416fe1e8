/*
 * Turns per-frame sightings into a steady found state by counting unbroken runs, each sighting or
 * miss zeroing the opposite run.
 */
#include "vision/target_presence.hpp"

namespace brindle::vision {

bool TargetPresence::update(bool seen) {
    if (seen) {
        missed_ = 0;
        ++seenInRow_;
        if (seenInRow_ >= config_.confirmFrames) found_ = true;
    } else {
        seenInRow_ = 0;
        ++missed_;
        // Strictly greater, so with 12 hold frames the thirteenth miss in a row loses the target.
        if (missed_ > config_.holdFrames) found_ = false;
    }
    return found_;
}

void TargetPresence::reset() {
    found_ = false;
    seenInRow_ = 0;
    missed_ = 0;
}

}  // namespace brindle::vision
