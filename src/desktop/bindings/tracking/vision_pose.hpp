// From the vision library's conventions (OpenCV's, camera_model.hpp) to the engine's.
//
// OpenCV's camera frame has x right, y down, z forward; the engine's camera frame (its transform)
// has x right, y up, z forward. A vision target frame has x right along the picture's rows, y down
// the picture, z into the paper; an image target's local frame has x right, y up the picture, z into
// the paper, in units of the printed width. With F = diag(1, -1, 1) flipping y, a vision pose (R, t)
// becomes the engine pose (F R F, F t): the rotation stays proper, since both frames change
// handedness together.
#pragma once

#include "desktop/bindings/tracking/camera_framing.hpp"
#include "desktop/bindings/tracking/target_placement.hpp"
#include "vision/camera_model.hpp"

namespace brindle::tracking {

CameraSpacePose engineCameraPose(const vision::Pose& pose);
PinholeCamera pinholeCamera(const vision::CameraIntrinsics& intrinsics, cv::Size frameSize);

}  // namespace brindle::tracking
