/*
 * Pairs the four image corners, in their given order, with the target's corners in metres and
 * solves for the rotation and translation between them; unusable intrinsics, a size that is not
 * positive or a failed solve gives no pose.
 */
#include "vision/planar_pose.hpp"

#include <vector>

#include <opencv2/calib3d.hpp>

namespace brindle::vision {

std::optional<Pose> poseFromCorners(const Corners& corners, const CameraIntrinsics& intrinsics,
                                    double widthMetres, double heightMetres) {
    if (!intrinsics.valid() || widthMetres <= 0.0 || heightMetres <= 0.0) return std::nullopt;
    std::vector<cv::Point3d> object;
    for (const cv::Vec3d& p : targetObjectCorners(widthMetres, heightMetres))
        object.emplace_back(p[0], p[1], p[2]);
    std::vector<cv::Point2d> image(corners.begin(), corners.end());
    cv::Vec3d rvec, tvec;
    // No distortion coefficients are passed, so the corners are taken as a pinhole camera would
    // show them.
    if (!cv::solvePnP(object, image, cv::Mat(intrinsics.matrix()), cv::noArray(), rvec, tvec, false,
                      cv::SOLVEPNP_IPPE))
        return std::nullopt;
    // A target at or behind the camera's plane cannot have been seen.
    if (tvec[2] <= 0.0) return std::nullopt;
    cv::Matx33d rotation;
    cv::Rodrigues(rvec, rotation);
    return Pose{rotation, tvec};
}

}  // namespace brindle::vision
