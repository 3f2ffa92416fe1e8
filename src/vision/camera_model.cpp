/*
 * Projects a flat target through a pinhole camera and measures the quadrilaterals that result.
 * Intrinsics and a pose combine into one homography from target pixels to camera pixels; applying
 * it to the target's outline gives four corners, which the distance functions compare index by
 * index. Corner arrays must therefore share one order.
 */
#include "vision/camera_model.hpp"

#include <algorithm>
#include <cmath>

namespace brindle::vision {

CameraIntrinsics CameraIntrinsics::fromHorizontalFov(cv::Size frameSize, double horizontalFovDegrees) {
    // Half the angle, in radians. A 640-pixel-wide frame at 90 degrees gives a focal length of 320
    // / tan(45 degrees) = 320 pixels and cx = 319.5.
    const double halfAngle = horizontalFovDegrees * CV_PI / 360.0;
    const double focal = 0.5 * frameSize.width / std::tan(halfAngle);
    return {focal, focal, 0.5 * (frameSize.width - 1), 0.5 * (frameSize.height - 1)};
}

std::array<cv::Vec3d, 4> targetObjectCorners(double widthMetres, double heightMetres) {
    const double x = 0.5 * widthMetres;
    const double y = 0.5 * heightMetres;
    return {cv::Vec3d{-x, -y, 0.0}, cv::Vec3d{x, -y, 0.0}, cv::Vec3d{x, y, 0.0}, cv::Vec3d{-x, y, 0.0}};
}

cv::Point2d projectPoint(const CameraIntrinsics& intrinsics, const cv::Vec3d& cameraPoint) {
    return {intrinsics.fx * cameraPoint[0] / cameraPoint[2] + intrinsics.cx,
            intrinsics.fy * cameraPoint[1] / cameraPoint[2] + intrinsics.cy};
}

cv::Matx33d targetToImageHomography(const CameraIntrinsics& intrinsics, const Pose& pose, cv::Size imageSize,
                                    double widthMetres) {
    // Target pixel (u, v) lies at ((u + 0.5) * s - w / 2, (v + 0.5) * s - h / 2, 0) in metres.
    const double metresPerPixel = widthMetres / imageSize.width;
    const cv::Matx33d pixelToPlane(metresPerPixel, 0.0, (0.5 - 0.5 * imageSize.width) * metresPerPixel, 0.0,
                                   metresPerPixel, (0.5 - 0.5 * imageSize.height) * metresPerPixel, 0.0, 0.0,
                                   1.0);
    const cv::Matx33d& r = pose.rotation;
    const cv::Vec3d& t = pose.translation;
    // Points on the target have z = 0, so the rotation's third column drops out and the
    // translation takes its place.
    const cv::Matx33d planeToCamera(r(0, 0), r(0, 1), t[0], r(1, 0), r(1, 1), t[1], r(2, 0), r(2, 1), t[2]);
    return intrinsics.matrix() * planeToCamera * pixelToPlane;
}

Corners cornersUnderHomography(const cv::Matx33d& homography, cv::Size imageSize) {
    // With pixel centres at integers, an image 100 pixels wide spans -0.5 to 99.5.
    const double right = imageSize.width - 0.5;
    const double bottom = imageSize.height - 0.5;
    const std::array<cv::Vec3d, 4> source{cv::Vec3d{-0.5, -0.5, 1.0}, cv::Vec3d{right, -0.5, 1.0},
                                          cv::Vec3d{right, bottom, 1.0}, cv::Vec3d{-0.5, bottom, 1.0}};
    Corners corners;
    for (std::size_t i = 0; i < 4; ++i) {
        // The result is homogeneous, so p[2] must not be zero: the corners have to lie in front of
        // the camera.
        const cv::Vec3d p = homography * source[i];
        corners[i] = cv::Point2f(static_cast<float>(p[0] / p[2]), static_cast<float>(p[1] / p[2]));
    }
    return corners;
}

double maxCornerDistance(const Corners& a, const Corners& b) {
    double worst = 0.0;
    for (std::size_t i = 0; i < 4; ++i) worst = std::max(worst, cv::norm(a[i] - b[i]));
    return worst;
}

double shortestSide(const Corners& corners) {
    double shortest = cv::norm(corners[1] - corners[0]);
    // The modulo closes the outline: i = 3 measures from corner 3 back to corner 0.
    for (std::size_t i = 1; i < 4; ++i)
        shortest = std::min(shortest, cv::norm(corners[(i + 1) % 4] - corners[i]));
    return shortest;
}

double meanCornerDistance(const Corners& a, const Corners& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < 4; ++i) sum += cv::norm(a[i] - b[i]);
    return sum / 4.0;
}

}  // namespace brindle::vision
