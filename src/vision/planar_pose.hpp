// The pose of a flat target from its four image corners and the camera's intrinsics (planar PnP
// with OpenCV's IPPE solver, which is exact for a plane and has no ambiguous starting guess).
#pragma once

#include <optional>

#include "vision/camera_model.hpp"

namespace brindle::vision {

std::optional<Pose> poseFromCorners(const Corners& corners, const CameraIntrinsics& intrinsics,
                                    double widthMetres, double heightMetres);

}  // namespace brindle::vision
