/*
 * Converts the tracker's poses and camera intrinsics into the engine's types. A pose has y flipped
 * on both its camera and its target side, and its rotation matrix then becomes a unit quaternion;
 * the arithmetic stays in double until the results are stored.
 */
#include "desktop/bindings/tracking/vision_pose.hpp"

#include <cmath>

namespace brindle::tracking {
namespace {

// The unit quaternion of a proper rotation matrix (Shepperd's method: divide by the largest term).
Quat quaternionOf(const cv::Matx33d& m) {
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);
    double x, y, z, w;
    // A positive trace makes s greater than 2, so the divisions are stable. The identity has trace
    // 3, giving s = 4, w = 1 and x = y = z = 0.
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s;
        x = (m(2, 1) - m(1, 2)) / s;
        y = (m(0, 2) - m(2, 0)) / s;
        z = (m(1, 0) - m(0, 1)) / s;
    } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
        // A half turn about x, diag(1, -1, -1), has trace -1 and lands here: s = 4, x = 1 and w =
        // 0.
        const double s = 2.0 * std::sqrt(1.0 + m(0, 0) - m(1, 1) - m(2, 2));
        w = (m(2, 1) - m(1, 2)) / s;
        x = 0.25 * s;
        y = (m(0, 1) + m(1, 0)) / s;
        z = (m(0, 2) + m(2, 0)) / s;
    } else if (m(1, 1) > m(2, 2)) {
        const double s = 2.0 * std::sqrt(1.0 + m(1, 1) - m(0, 0) - m(2, 2));
        w = (m(0, 2) - m(2, 0)) / s;
        x = (m(0, 1) + m(1, 0)) / s;
        y = 0.25 * s;
        z = (m(1, 2) + m(2, 1)) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m(2, 2) - m(0, 0) - m(1, 1));
        w = (m(1, 0) - m(0, 1)) / s;
        x = (m(0, 2) + m(2, 0)) / s;
        y = (m(1, 2) + m(2, 1)) / s;
        z = 0.25 * s;
    }
    return Quat{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)}
        .normalized();
}

}  // namespace

CameraSpacePose engineCameraPose(const vision::Pose& pose) {
    const cv::Matx33d flipY(1, 0, 0, 0, -1, 0, 0, 0, 1);
    // The middle row and column change sign, while the element they share is negated twice and
    // stays.
    const cv::Matx33d rotation = flipY * pose.rotation * flipY;
    const cv::Vec3d t = pose.translation;
    return {quaternionOf(rotation),
            {static_cast<float>(t[0]), static_cast<float>(-t[1]), static_cast<float>(t[2])}};
}

PinholeCamera pinholeCamera(const vision::CameraIntrinsics& intrinsics, cv::Size frameSize) {
    return {intrinsics.fx, intrinsics.fy, intrinsics.cx, intrinsics.cy, frameSize.width, frameSize.height};
}

}  // namespace brindle::tracking
