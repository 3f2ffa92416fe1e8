// The desk's pictures come out as warping the picture's level with cv::warpPerspective (bilinear,
// zero border) and compositing the premultiplied result would draw them, to the bit, whether the
// level is held in 8 bits (the picture), 16 bits (an exact halving) or float (an odd size's
// halving): the frames, and the figures measured on them, stay what they were.
#include "vision/desk_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The picture's level as float premultiplied RGBA, made by halving as the desk's pyramid is.
cv::Mat floatLevel(const cv::Mat& rgb, int level) {
    cv::Mat rgba, values;
    cv::cvtColor(rgb, rgba, cv::COLOR_RGB2RGBA);
    rgba.convertTo(values, CV_32FC4);
    std::vector<cv::Mat> channels;
    cv::split(values, channels);
    channels[3] = cv::Mat(values.size(), CV_32FC1, cv::Scalar(1.0));
    cv::merge(channels, values);
    for (int i = 0; i < level; ++i) {
        cv::Mat half;
        cv::resize(values, half, cv::Size(values.cols / 2, values.rows / 2), 0.0, 0.0, cv::INTER_AREA);
        values = half;
    }
    return values;
}

void compositeByWarp(cv::Mat& canvas, const cv::Mat& rgb, int level, const cv::Matx33d& homography) {
    const double scale = std::ldexp(1.0, level), offset = 0.5 * scale - 0.5;
    const cv::Matx33d levelToBase(scale, 0.0, offset, 0.0, scale, offset, 0.0, 0.0, 1.0);
    cv::Mat warped;
    cv::warpPerspective(floatLevel(rgb, level), warped, cv::Mat(homography * levelToBase), canvas.size(),
                        cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0.0));
    for (int y = 0; y < canvas.rows; ++y)
        for (int x = 0; x < canvas.cols; ++x) {
            const cv::Vec4f src = warped.at<cv::Vec4f>(y, x);
            const float alpha = std::min(src[3], 1.0f);
            if (alpha <= 0.0f) continue;
            cv::Vec3f& dst = canvas.at<cv::Vec3f>(y, x);
            const float keep = 1.0f - alpha;
            dst = cv::Vec3f(dst[0] * keep + src[0], dst[1] * keep + src[1], dst[2] * keep + src[2]);
        }
}

cv::Matx33d placed(double scale, double degrees, cv::Point2d at, double tilt = 0.0) {
    const double c = scale * std::cos(degrees * kPi / 180.0), s = scale * std::sin(degrees * kPi / 180.0);
    return {c, -s, at.x, s, c, at.y, tilt, 0.0, 1.0};
}

TEST(TexturePyramid, DrawsWhatWarpingAndCompositingItsLevelDraws) {
    struct Case {
        std::string name;
        cv::Size picture;
        // The picture's top-left corner beyond the canvas's, so what the desk draws into is the
        // canvas from its corner, as the warp is.
        cv::Matx33d homography;
        int level;  // the level its on-screen size picks
    };
    const std::vector<Case> cases = {
        {"magnified and turned, 8-bit level", {400, 300}, placed(1.3, 10.0, {-30.0, -40.0}), 0},
        {"a little smaller, 8-bit level", {400, 300}, placed(0.8, -5.0, {-10.0, -10.0}), 0},
        {"tilted away, 8-bit level", {400, 300}, placed(0.9, 3.0, {-20.0, -20.0}, 0.001), 0},
        {"a third, edges in view, 16-bit level", {400, 300}, placed(0.3, 8.0, {-5.0, -5.0}), 1},
        {"a third of an odd size, edges in view, float level", {401, 301}, placed(0.3, 8.0, {-5.0, -5.0}), 1},
    };
    for (const Case& c : cases) {
        cv::Mat rgb(c.picture, CV_8UC3);
        cv::theRNG().state = 7;
        cv::randu(rgb, cv::Scalar::all(0), cv::Scalar::all(256));
        cv::Mat background(120, 160, CV_32FC3);
        cv::randu(background, cv::Scalar::all(0.0), cv::Scalar::all(255.0));

        cv::Mat drawn = background.clone(), expected = background.clone();
        TexturePyramid(rgb).drawInto(drawn, c.homography);
        compositeByWarp(expected, rgb, c.level, c.homography);
        EXPECT_EQ(cv::norm(drawn, expected, cv::NORM_INF), 0.0) << c.name;
        EXPECT_GT(cv::norm(drawn, background, cv::NORM_L1), 0.0) << c.name << ": nothing drawn";
    }
}

}  // namespace
}  // namespace brindle::vision
