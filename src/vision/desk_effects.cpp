/*
 * Alters a floating-point scene as light, a lens and a sensor would, then turns it into 8-bit RGB.
 * Lighting, glare and defocus work in place and do not cap bright values; `exposeToSensor` leaves
 * the scene unchanged and does the rounding and the limiting to 0..255. The in-place effects
 * therefore belong before exposure, while highlights above 255 still carry their full weight into
 * a blur.
 */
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
    // At 3000 K the warmth is 1, so red gains 22% and blue loses 22%; at 10000 K it is -1 and the
    // two swap.
    const cv::Vec3f tint(static_cast<float>(light.gain * (1.0 + 0.22 * warmth)),
                         static_cast<float>(light.gain),
                         static_cast<float>(light.gain * (1.0 - 0.22 * warmth)));
    const double angle = light.gradientAngleDegrees * CV_PI / 180.0;
    // Both slopes are divided by half the width, so the gradient is equally steep per pixel at any
    // angle. A strength of 0.3 at angle 0 runs from 0.7 at the left edge to about 1.3 at the
    // right.
    const double gx = std::cos(angle) * light.gradientStrength / (0.5 * scene.cols);
    const double gy = std::sin(angle) * light.gradientStrength / (0.5 * scene.cols);
    const double cx = 0.5 * scene.cols, cy = 0.5 * scene.rows;
    for (int y = 0; y < scene.rows; ++y) {
        cv::Vec3f* row = scene.ptr<cv::Vec3f>(y);
        const double rowTerm = 1.0 + gy * (y - cy);
        for (int x = 0; x < scene.cols; ++x) {
            // The floor keeps a strong gradient from turning the dark side black or negative.
            const float ramp = static_cast<float>(std::max(0.05, rowTerm + gx * (x - cx)));
            row[x] =
                cv::Vec3f(row[x][0] * tint[0] * ramp, row[x][1] * tint[1] * ramp, row[x][2] * tint[2] * ramp);
        }
    }
}

// u = 0 gives `a` and u = 1 gives `b`; u is not clamped here.
GlareKey interpolate(const GlareKey& a, const GlareKey& b, double u) {
    const auto mix = [u](double x, double y) { return x + (y - x) * u; };
    return {mix(a.time, b.time), a.centre + (b.centre - a.centre) * u, mix(a.radius, b.radius),
            mix(a.strength, b.strength)};
}

void applyGlare(cv::Mat& scene, const GlareKey& glare) {
    if (glare.radius <= 0.0 || glare.strength <= 0.0) return;
    const double radius = glare.radius * scene.rows;
    const double cx = glare.centre.x * scene.cols, cy = glare.centre.y * scene.rows;
    const int top = std::max(0, static_cast<int>(cy - radius));
    // `bottom` is exclusive, hence the + 1. A spot wholly above or below the frame leaves no rows
    // to visit.
    const int bottom = std::min(scene.rows, static_cast<int>(cy + radius) + 1);
    for (int y = top; y < bottom; ++y) {
        cv::Vec3f* row = scene.ptr<cv::Vec3f>(y);
        for (int x = 0; x < scene.cols; ++x) {
            const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
            if (d2 >= 1.0) continue;
            // A flat, washed-out core with a soft rim, as a diffuse lamp mirrored in a sheen.
            const double fall = 1.0 - d2;
            // The core stays at full strength out to about 0.54 of the radius, where 2 * fall *
            // fall drops below 1; at d2 = 0.5 half the strength is added.
            const float add = static_cast<float>(glare.strength * std::min(1.0, 2.0 * fall * fall));
            row[x] += cv::Vec3f(add, add, add);
        }
    }
}

void applyDefocus(cv::Mat& scene, double radiusPixels) {
    if (radiusPixels < 0.5) return;
    // The disc is drawn with the radius rounded up, so 2.3 pixels gives r = 3 and a 7 by 7 kernel.
    const int r = static_cast<int>(std::ceil(radiusPixels));
    cv::Mat disc = cv::Mat::zeros(2 * r + 1, 2 * r + 1, CV_32FC1);
    cv::circle(disc, {r, r}, r, cv::Scalar(1.0), cv::FILLED, cv::LINE_AA);
    // Weights that sum to 1 keep the overall brightness; the replicated border keeps the frame's
    // edges from darkening.
    disc /= cv::sum(disc)[0];
    cv::filter2D(scene, scene, -1, disc, {-1, -1}, 0.0, cv::BORDER_REPLICATE);
}

cv::Mat exposeToSensor(const cv::Mat& scene, const SensorConfig& sensor, std::uint64_t noiseSeed) {
    const bool noisy = sensor.readNoise > 0.0 || sensor.shotNoise > 0.0;
    const bool compressed = sensor.jpegQuality > 0;
    // The noise is drawn for the whole frame at once, so a frame's noise is the seed's whatever the
    // frame shows. A thread's buffer serves every frame it exposes.
    thread_local cv::Mat noise;
    if (noisy) {
        // Memory is allocated again only when the size or type changes.
        noise.create(scene.size(), CV_32FC3);
        cv::RNG random(noiseSeed);
        random.fill(noise, cv::RNG::NORMAL, 0.0, 1.0);
    }
    const float read2 = static_cast<float>(sensor.readNoise * sensor.readNoise);
    const float shot = static_cast<float>(sensor.shotNoise);
    // One pass: noise, rounding to 8 bits, and the channel order the JPEG encoder takes.
    cv::Mat exposed(scene.size(), CV_8UC3);
    for (int y = 0; y < scene.rows; ++y) {
        const cv::Vec3f* in = scene.ptr<cv::Vec3f>(y);
        const cv::Vec3f* n = noisy ? noise.ptr<cv::Vec3f>(y) : nullptr;
        cv::Vec3b* out = exposed.ptr<cv::Vec3b>(y);
        for (int x = 0; x < scene.cols; ++x) {
            cv::Vec3b pixel;
            for (int c = 0; c < 3; ++c) {
                float v = in[x][c];
                // The variances add: with the default settings, level 100 gives sqrt(2.25 + 0.04 *
                // 100) = 2.5 levels of deviation. Negative signal counts as zero in the shot term.
                if (n != nullptr) v += n[x][c] * std::sqrt(read2 + shot * std::max(0.0f, v));
                // OpenCV encodes and decodes in BGR order, so red and blue are swapped only when a
                // JPEG follows; the uncompressed path returns this image as RGB directly.
                pixel[compressed ? 2 - c : c] = cv::saturate_cast<uchar>(v);
            }
            out[x] = pixel;
        }
    }
    if (!compressed) return exposed;
    thread_local std::vector<uchar> encoded;
    // Quality 0 or below has already returned, so the clamp matters only for values above 100.
    cv::imencode(".jpg", exposed, encoded,
                 {cv::IMWRITE_JPEG_QUALITY, std::clamp(sensor.jpegQuality, 1, 100)});
    cv::Mat rgb;
    cv::cvtColor(cv::imdecode(encoded, cv::IMREAD_COLOR), rgb, cv::COLOR_BGR2RGB);
    return rgb;
}

}  // namespace brindle::vision
