/*
 * Computes poses from keyframes and makes random keyframes from a seed. KeyframedPath::at finds
 * the keys on either side of a time and blends them with the interpolate overload for their type;
 * cameraFromDesk and deskFromTarget turn one key into a pose. makeRandomPaths appends keys in
 * increasing time, as at() needs.
 */
#include "vision/desk_path.hpp"

#include <cmath>
#include <random>

namespace brindle::vision {
namespace {

double mix(double a, double b, double u) {
    return a + (b - a) * u;
}
cv::Point2d mix(const cv::Point2d& a, const cv::Point2d& b, double u) {
    return a + (b - a) * u;
}

}  // namespace

// The braces fill the fields by position, so the order must follow the struct: two swapped doubles
// would still compile. Angles are mixed as plain numbers, so halfway from azimuth 350 to 10 is
// 180, not 0.
CameraKey interpolate(const CameraKey& a, const CameraKey& b, double u) {
    return {mix(a.time, b.time, u),
            mix(a.lookAt, b.lookAt, u),
            mix(a.distanceMetres, b.distanceMetres, u),
            mix(a.tiltDegrees, b.tiltDegrees, u),
            mix(a.azimuthDegrees, b.azimuthDegrees, u),
            mix(a.rollDegrees, b.rollDegrees, u)};
}

TargetKey interpolate(const TargetKey& a, const TargetKey& b, double u) {
    return {mix(a.time, b.time, u), mix(a.position, b.position, u), mix(a.yawDegrees, b.yawDegrees, u),
            mix(a.liftMetres, b.liftMetres, u), mix(a.tipDegrees, b.tipDegrees, u)};
}

LightingKey interpolate(const LightingKey& a, const LightingKey& b, double u) {
    return {mix(a.time, b.time, u), mix(a.gain, b.gain, u),
            mix(a.colourTemperatureKelvin, b.colourTemperatureKelvin, u),
            mix(a.gradientStrength, b.gradientStrength, u),
            mix(a.gradientAngleDegrees, b.gradientAngleDegrees, u)};
}

HandKey interpolate(const HandKey& a, const HandKey& b, double u) {
    return {mix(a.time, b.time, u), mix(a.centre, b.centre, u), mix(a.size, b.size, u),
            mix(a.angleDegrees, b.angleDegrees, u)};
}

cv::Matx33d rotationX(double degrees) {
    const double r = degrees * CV_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c};
}

cv::Matx33d rotationZ(double degrees) {
    const double r = degrees * CV_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
}

Pose cameraFromDesk(const CameraKey& key) {
    // Columns of deskRotation are the camera's axes in desk coordinates; with no tilt the camera
    // looks straight down the desk's z axis.
    const cv::Matx33d deskRotation =
        rotationZ(key.azimuthDegrees) * rotationX(-key.tiltDegrees) * rotationZ(key.rollDegrees);
    // Roll turns about this axis, so it does not move the camera's centre. At distance 0.4, tilt 0
    // puts the centre at z = -0.4 and tilt 60 at z = -0.2.
    const cv::Vec3d opticalAxis(deskRotation(0, 2), deskRotation(1, 2), deskRotation(2, 2));
    const cv::Vec3d centre = cv::Vec3d(key.lookAt.x, key.lookAt.y, 0.0) - key.distanceMetres * opticalAxis;
    // A rotation's transpose is its inverse; the translation then sends the camera's centre to the
    // origin.
    const cv::Matx33d rotation = deskRotation.t();
    return {rotation, -(rotation * centre)};
}

// Tip acts first, about the target's own x axis, then yaw. Lift is negated because z points into
// the desk.
Pose deskFromTarget(const TargetKey& key) {
    return {rotationZ(key.yawDegrees) * rotationX(key.tipDegrees),
            cv::Vec3d(key.position.x, key.position.y, -key.liftMetres)};
}

RandomPaths makeRandomPaths(std::uint64_t seed, std::size_t targetCount, double durationSeconds,
                            const RandomPathLimits& limits) {
    // All draws share this generator, so adding or moving one changes the later values for the
    // same seed.
    std::mt19937_64 random(seed);
    auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };

    RandomPaths paths;
    paths.camera.easing = Easing::Smooth;
    paths.lighting.easing = Easing::Smooth;

    // Targets on a grid of 10 cm cells around the desk centre, each slightly turned.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(targetCount)))));
    std::vector<cv::Point2d> places;
    for (std::size_t i = 0; i < targetCount; ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Both axes are centred by the column count: 5 targets give 3 columns, and rows at y =
        // -0.12 and 0.
        const cv::Point2d place((column - 0.5 * (columns - 1)) * 0.1, (row - 0.5 * (columns - 1)) * 0.12);
        places.push_back(place);
        TargetPath path;
        path.keys.push_back({0.0, place, uniform(-25.0, 25.0), 0.0, 0.0});
        paths.targets.push_back(path);
    }

    // Runs one interval longer so the last key lies past the end: 5 seconds at 2 per key give keys
    // at 0, 2, 4 and 6. secondsPerKey must be positive or the loop would not end.
    for (double t = 0.0; t <= durationSeconds + limits.secondsPerKey; t += limits.secondsPerKey) {
        const cv::Point2d aim = places.empty() ? cv::Point2d(0.0, 0.0)
                                               : places[static_cast<std::size_t>(random() % places.size())];
        paths.camera.keys.push_back({t, aim + cv::Point2d(uniform(-0.03, 0.03), uniform(-0.03, 0.03)),
                                     uniform(limits.minDistanceMetres, limits.maxDistanceMetres),
                                     uniform(0.0, limits.maxTiltDegrees), uniform(0.0, 360.0),
                                     uniform(-limits.maxRollDegrees, limits.maxRollDegrees)});
        paths.lighting.keys.push_back(
            {t, uniform(0.7, 1.25), uniform(3200.0, 7500.0), uniform(0.0, 0.25), uniform(0.0, 360.0)});
    }

    if (limits.hands) {
        // A hand lasts 1.01 seconds and starts are at least 4 apart, so hands don't overlap; a
        // duration of 2.5 or less gives none.
        for (double start = uniform(1.0, 4.0); start + 1.5 < durationSeconds; start += uniform(4.0, 8.0)) {
            HandPath hand;
            const cv::Point2d from(uniform(-0.2, 0.3), uniform(0.6, 1.2));
            const cv::Point2d to(uniform(0.5, 1.0), uniform(0.3, 0.8));
            const double size = uniform(0.25, 0.45);
            const double angle = uniform(-40.0, 40.0);
            // Size is 0 in the first and last keys because at() holds those outside the path's
            // span; otherwise the hand would stay in view.
            hand.keys = {{start, from, 0.0, angle},
                         {start + 0.01, from, size, angle},
                         {start + 1.0, to, size, angle + 10.0},
                         {start + 1.01, to, 0.0, angle}};
            paths.hands.push_back(hand);
        }
    }
    return paths;
}

}  // namespace brindle::vision
