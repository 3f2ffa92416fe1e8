// What the camera adds on top of the scene: light (gain, colour temperature, a brightness gradient
// across the view), sensor noise and JPEG compression. All randomness comes from the seed given.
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
};

// Applies light to the linear scene (CV_32FC3, RGB, 0..255) in place.
void applyLighting(cv::Mat& scene, const LightingKey& light);

// Adds noise and quantises to CV_8UC3; then, if the quality is set, compresses and decodes as JPEG.
cv::Mat exposeToSensor(const cv::Mat& scene, const SensorConfig& sensor, std::uint64_t noiseSeed);

}  // namespace brindle::vision
