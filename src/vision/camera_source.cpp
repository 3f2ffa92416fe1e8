/*
 * Finds a frame's ground truth for a target by name, the first match winning.
 */
#include "vision/camera_source.hpp"

namespace brindle::vision {

const TargetTruth* CameraFrame::truthFor(const std::string& name) const {
    for (const TargetTruth& target : truth)
        if (target.name == name) return &target;
    // A found entry is returned as a pointer into `truth`, so changing that vector can invalidate
    // it.
    return nullptr;
}

}  // namespace brindle::vision
