/*
 * Draws a hand in two steps that share only the mask. drawHandMask() places shapes given in palm
 * widths on the frame and fills them into one coverage image. paintHand() then derives the shading
 * from that mask's depth and blends the skin colour over the canvas.
 */
#include "vision/hand_occluder.hpp"

#include <cmath>

#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

// Shapes below are in palm-width units around the palm's centre, fingers pointing up (-y).
struct Finger {
    double x, y, length, width, angle;
};

constexpr Finger kFingers[] = {
    {-0.36, -0.55, 0.75, 0.2, -8.0}, {-0.12, -0.62, 0.85, 0.21, -2.0}, {0.12, -0.6, 0.8, 0.21, 3.0},
    {0.34, -0.52, 0.65, 0.19, 9.0},  {0.62, 0.05, 0.6, 0.22, 55.0},
};

}  // namespace

cv::Mat drawHandMask(cv::Size frameSize, const HandKey& hand) {
    cv::Mat mask = cv::Mat::zeros(frameSize, CV_8UC1);
    if (hand.size <= 0.0) return mask;
    const double palm = hand.size * frameSize.height;
    const cv::Point2d centre(hand.centre.x * frameSize.width, hand.centre.y * frameSize.height);
    const double angle = hand.angleDegrees * CV_PI / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns, scales and shifts a point from palm units to pixels; as y points down, a positive
    // angle turns the hand clockwise on screen.
    auto place = [&](double x, double y) {
        return cv::Point2d(centre.x + palm * (c * x - s * y), centre.y + palm * (s * x + c * y));
    };
    // The palm, with the wrist running off towards the bottom.
    cv::ellipse(
        mask,
        cv::RotatedRect(place(0.0, 0.0), cv::Size2f(static_cast<float>(palm), static_cast<float>(1.1 * palm)),
                        static_cast<float>(hand.angleDegrees)),
        cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    const cv::Point2d wrist[] = {place(-0.42, 0.2), place(0.42, 0.2), place(0.45, 3.0), place(-0.45, 3.0)};
    std::vector<cv::Point> wristPolygon;
    for (const cv::Point2d& p : wrist) wristPolygon.emplace_back(cvRound(p.x), cvRound(p.y));
    cv::fillConvexPoly(mask, wristPolygon, cv::Scalar(255), cv::LINE_AA);
    for (const Finger& finger : kFingers) {
        const double a = finger.angle * CV_PI / 180.0;
        const cv::Point2d base = place(finger.x, finger.y + 0.1);
        // A finger's angle is measured from straight up, so the tip lies at (sin, -cos) times its
        // length; the base starts 0.1 lower to overlap the palm.
        const cv::Point2d tip =
            place(finger.x + std::sin(a) * finger.length, finger.y - std::cos(a) * finger.length);
        // cv::line refuses a thickness of 0, which a tiny hand would round to.
        cv::line(mask, base, tip, cv::Scalar(255), std::max(1, cvRound(finger.width * palm)), cv::LINE_AA);
    }
    return mask;
}

void paintHand(cv::Mat& canvas, const cv::Mat& mask) {
    if (cv::countNonZero(mask) == 0) return;
    // Soft shading: the hand is darker towards its edges, as a rounded surface lit from the front.
    cv::Mat shade;
    cv::distanceTransform(mask, shade, cv::DIST_L2, 3);
    double maxDistance = 1.0;
    cv::minMaxLoc(shade, nullptr, &maxDistance);
    const cv::Vec3f skin(224.0f, 172.0f, 140.0f);
    // The mask is read at the canvas's coordinates, so both must have the same size.
    for (int y = 0; y < canvas.rows; ++y) {
        const uchar* m = mask.ptr<uchar>(y);
        const float* d = shade.ptr<float>(y);
        cv::Vec3f* out = canvas.ptr<cv::Vec3f>(y);
        for (int x = 0; x < canvas.cols; ++x) {
            if (m[x] == 0) continue;
            const float alpha = m[x] / 255.0f;
            // Light rises from 0.7 at the edge to 1 at half the greatest depth: with a maximum of
            // 40, a pixel 10 deep gets 0.85.
            const float light = 0.7f + 0.3f * std::min(1.0f, static_cast<float>(d[x] / (0.5 * maxDistance)));
            out[x] = out[x] * (1.0f - alpha) + skin * (light * alpha);
        }
    }
}

}  // namespace brindle::vision
