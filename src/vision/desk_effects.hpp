// What the camera adds on top of the scene: light (gain, colour temperature, a brightness gradient
// across the view), glare from a lamp mirrored in glossy paper, a lens out of focus, sensor noise
// and JPEG compression. All randomness comes from the seed given.
#pragma once

#include <cstdint>

#include <opencv2/core.hpp>

#include "vision/desk_path.hpp"

namespace brindle::vision {

struct SensorConfig {
    double readNoise = 1.5;               // standard deviation in 8-bit levels
    double shotNoise = 0.04;              // variance per level of signal
    int jpegQuality = 85;                 // 0 = no compression
    double exposureSeconds = 1.0 / 60.0;  // motion blur spans this time around each frame's timestamp
    int maxBlurSamples = 12;
    double defocusPixels = 0.0;  // radius of the lens's blur disc in frame pixels; 0 = sharp
    // Time from reading the first row to reading the last: rows further down see a later moment, so
    // a fast pan shears the picture. 0 = a global shutter.
    double rollingShutterSeconds = 0.0;
};

// A lamp's reflection on glossy paper, in image coordinates: it stays in place on the screen while
// the camera moves, the way a reflection keeps to the angle between lamp and lens.
struct GlareKey {
    double time = 0.0;
    cv::Point2d centre{0.5, 0.5};  // fractions of the frame width and height
    double radius = 0.0;           // fraction of the frame height; 0 = no glare
    double strength = 0.0;         // levels added at the centre, falling off smoothly to the rim
};

GlareKey interpolate(const GlareKey& a, const GlareKey& b, double u);
using GlarePath = KeyframedPath<GlareKey>;

// Applies light to the linear scene (CV_32FC3, RGB, 0..255) in place.
void applyLighting(cv::Mat& scene, const LightingKey& light);

// Adds a glare spot to the scene (CV_32FC3) in place; washed-out highlights clip at the sensor.
void applyGlare(cv::Mat& scene, const GlareKey& glare);

// Blurs the scene (CV_32FC3) with a disc of `radiusPixels`, as a lens focused at another distance.
void applyDefocus(cv::Mat& scene, double radiusPixels);

// Adds noise and quantises to CV_8UC3; then, if the quality is set, compresses and decodes as JPEG.
cv::Mat exposeToSensor(const cv::Mat& scene, const SensorConfig& sensor, std::uint64_t noiseSeed);

}  // namespace brindle::vision
