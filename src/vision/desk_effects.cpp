#include "vision/desk_effects.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace brindle::vision {

void applyLighting(cv::Mat& scene, const LightingKey& light) {
    // Warmer light (lower kelvin) raises red and lowers blue, relative to daylight at 6500 K.
    const double warmth = std::clamp((6500.0 - light.colourTemperatureKelvin) / 3500.0, -1.0, 1.0);
    const cv::Vec3f tint(static_cast<float>(light.gain * (1.0 + 0.22 * warmth)),
                         static_cast<float>(light.gain),
                         static_cast<float>(light.gain * (1.0 - 0.22 * warmth)));
    const double angle = light.gradientAngleDegrees * CV_PI / 180.0;
    const double gx = std::cos(angle) * light.gradientStrength / (0.5 * scene.cols);
    const double gy = std::sin(angle) * light.gradientStrength / (0.5 * scene.cols);
    const double cx = 0.5 * scene.cols, cy = 0.5 * scene.rows;
    for (int y = 0; y < scene.rows; ++y) {
        cv::Vec3f* row = scene.ptr<cv::Vec3f>(y);
        const double rowTerm = 1.0 + gy * (y - cy);
        for (int x = 0; x < scene.cols; ++x) {
            const float ramp = static_cast<float>(std::max(0.05, rowTerm + gx * (x - cx)));
            row[x] =
                cv::Vec3f(row[x][0] * tint[0] * ramp, row[x][1] * tint[1] * ramp, row[x][2] * tint[2] * ramp);
        }
    }
}

cv::Mat exposeToSensor(const cv::Mat& scene, const SensorConfig& sensor, std::uint64_t noiseSeed) {
    cv::Mat noisy = scene.clone();
    if (sensor.readNoise > 0.0 || sensor.shotNoise > 0.0) {
        cv::RNG random(noiseSeed);
        cv::Mat noise(scene.size(), CV_32FC3);
        random.fill(noise, cv::RNG::NORMAL, 0.0, 1.0);
        const float read2 = static_cast<float>(sensor.readNoise * sensor.readNoise);
        const float shot = static_cast<float>(sensor.shotNoise);
        for (int y = 0; y < noisy.rows; ++y) {
            cv::Vec3f* out = noisy.ptr<cv::Vec3f>(y);
            const cv::Vec3f* n = noise.ptr<cv::Vec3f>(y);
            for (int x = 0; x < noisy.cols; ++x)
                for (int c = 0; c < 3; ++c)
                    out[x][c] += n[x][c] * std::sqrt(read2 + shot * std::max(0.0f, out[x][c]));
        }
    }
    cv::Mat rgb;
    noisy.convertTo(rgb, CV_8UC3);
    if (sensor.jpegQuality <= 0) return rgb;
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    std::vector<uchar> encoded;
    cv::imencode(".jpg", bgr, encoded, {cv::IMWRITE_JPEG_QUALITY, std::clamp(sensor.jpegQuality, 1, 100)});
    cv::cvtColor(cv::imdecode(encoded, cv::IMREAD_COLOR), rgb, cv::COLOR_BGR2RGB);
    return rgb;
}

}  // namespace brindle::vision
