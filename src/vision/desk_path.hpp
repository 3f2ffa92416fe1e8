// Keyframed motion for the virtual desk: where the camera looks, where each printed target lies,
// how the light changes and where a hand covers the view. Values between keys are interpolated;
// before the first key and after the last one the nearest key holds.
//
// Desk frame: origin at the desk's centre, x to the right, y towards the viewer's side, z into the
// desk (so the camera is at negative z). Targets lie on the desk face up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/camera_model.hpp"

namespace brindle::vision {

enum class Easing { Linear, Smooth };

// Camera orbiting a point of the desk.
struct CameraKey {
    double time = 0.0;
    cv::Point2d lookAt{0.0, 0.0};  // desk metres
    double distanceMetres = 0.4;
    double tiltDegrees = 0.0;     // angle between the optical axis and the desk normal
    double azimuthDegrees = 0.0;  // direction of the tilt around the desk normal
    double rollDegrees = 0.0;     // about the optical axis
};

// A target on the desk: its centre, its turn about the desk normal, and how far it is lifted and
// tipped up (as when a hand holds it).
struct TargetKey {
    double time = 0.0;
    cv::Point2d position{0.0, 0.0};
    double yawDegrees = 0.0;
    double liftMetres = 0.0;
    double tipDegrees = 0.0;
};

struct LightingKey {
    double time = 0.0;
    double gain = 1.0;
    double colourTemperatureKelvin = 6500.0;
    double gradientStrength = 0.0;  // relative brightness change from the frame's centre to its edge
    double gradientAngleDegrees = 0.0;
};

// A hand in image coordinates (fractions of the frame width and height), so it stays near the
// lens whatever the camera does.
struct HandKey {
    double time = 0.0;
    cv::Point2d centre{0.5, 0.5};
    double size = 0.0;  // palm width as a fraction of the frame height; 0 = no hand
    double angleDegrees = 0.0;
};

CameraKey interpolate(const CameraKey& a, const CameraKey& b, double u);
TargetKey interpolate(const TargetKey& a, const TargetKey& b, double u);
LightingKey interpolate(const LightingKey& a, const LightingKey& b, double u);
HandKey interpolate(const HandKey& a, const HandKey& b, double u);

template <class Key>
struct KeyframedPath {
    std::vector<Key> keys;  // sorted by time
    Easing easing = Easing::Linear;

    Key at(double time) const {
        if (keys.empty()) return Key{};
        if (time <= keys.front().time) return keys.front();
        if (time >= keys.back().time) return keys.back();
        const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                           [](double t, const Key& key) { return t < key.time; });
        const Key& b = *next;
        const Key& a = *(next - 1);
        const double span = b.time - a.time;
        double u = span > 0.0 ? (time - a.time) / span : 1.0;
        if (easing == Easing::Smooth) u = u * u * (3.0 - 2.0 * u);
        return interpolate(a, b, u);
    }
};

using CameraPath = KeyframedPath<CameraKey>;
using TargetPath = KeyframedPath<TargetKey>;
using LightingPath = KeyframedPath<LightingKey>;
using HandPath = KeyframedPath<HandKey>;

// Desk-to-camera pose of a camera key.
Pose cameraFromDesk(const CameraKey& key);
// Target-to-desk pose of a target key.
Pose deskFromTarget(const TargetKey& key);

cv::Matx33d rotationX(double degrees);
cv::Matx33d rotationZ(double degrees);

// Seeded random motion within the working range of a hand-held phone over a desk: distance 15 to
// 80 cm, tilt up to 60 degrees, slow roll, targets laid out on a grid, a lamp that drifts and now
// and then a hand passing through. The same seed gives the same paths.
struct RandomPathLimits {
    double minDistanceMetres = 0.15;
    double maxDistanceMetres = 0.8;
    double maxTiltDegrees = 60.0;
    double maxRollDegrees = 25.0;
    double secondsPerKey = 2.0;
    bool hands = true;
};

struct RandomPaths {
    CameraPath camera;
    std::vector<TargetPath> targets;
    LightingPath lighting;
    std::vector<HandPath> hands;
};

RandomPaths makeRandomPaths(std::uint64_t seed, std::size_t targetCount, double durationSeconds,
                            const RandomPathLimits& limits = {});

}  // namespace brindle::vision
