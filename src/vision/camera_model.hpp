// Geometry shared by the camera sources and the tracker: pinhole intrinsics, rigid poses and the
// four image corners of a planar target.
//
// Conventions (OpenCV's): the camera frame has x to the right, y down and z forward; a pixel's
// centre has integer coordinates. A target's own frame has its origin at the centre of the printed
// image, x along the image's rows (to the right), y down the image and z into the paper, so a
// target facing the camera has its z axis pointing away from the camera. A `Pose` maps target
// coordinates (metres) to camera coordinates: p_camera = rotation * p_target + translation.
#pragma once

#include <array>

#include <opencv2/core.hpp>

namespace brindle::vision {

struct CameraIntrinsics {
    double fx = 0.0;
    double fy = 0.0;
    double cx = 0.0;
    double cy = 0.0;

    cv::Matx33d matrix() const { return {fx, 0.0, cx, 0.0, fy, cy, 0.0, 0.0, 1.0}; }
    bool valid() const { return fx > 0.0 && fy > 0.0; }

    // Square pixels, principal point at the image centre, the given horizontal field of view.
    static CameraIntrinsics fromHorizontalFov(cv::Size frameSize, double horizontalFovDegrees);
};

struct Pose {
    cv::Matx33d rotation = cv::Matx33d::eye();
    cv::Vec3d translation{0.0, 0.0, 0.0};

    cv::Vec3d apply(const cv::Vec3d& point) const { return rotation * point + translation; }
    Pose compose(const Pose& inner) const {
        return {rotation * inner.rotation, rotation * inner.translation + translation};
    }
};

// Corners in the order top-left, top-right, bottom-right, bottom-left of the printed image.
using Corners = std::array<cv::Point2f, 4>;

// The corners of a target of the given physical size in its own frame (metres, z = 0).
std::array<cv::Vec3d, 4> targetObjectCorners(double widthMetres, double heightMetres);

// Projects a camera-frame point; the point must lie in front of the camera (z > 0).
cv::Point2d projectPoint(const CameraIntrinsics& intrinsics, const cv::Vec3d& cameraPoint);

// The homography from target-image pixel coordinates (pixel centres at integers, image of
// `imageSize`) to camera pixels, for a target of physical width `widthMetres` seen at `pose`.
cv::Matx33d targetToImageHomography(const CameraIntrinsics& intrinsics, const Pose& pose, cv::Size imageSize,
                                    double widthMetres);

// The image corners of a target image of `imageSize` pixels under a target-to-camera homography:
// the outer edges of its corner pixels, so a full image maps onto exactly this quadrilateral.
Corners cornersUnderHomography(const cv::Matx33d& homography, cv::Size imageSize);

// Largest distance between matching corners, and the mean distance.
double maxCornerDistance(const Corners& a, const Corners& b);
double meanCornerDistance(const Corners& a, const Corners& b);
// The length of the quadrilateral's shortest side.
double shortestSide(const Corners& corners);

}  // namespace brindle::vision
