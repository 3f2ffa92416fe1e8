#include "vision/orb_features.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

constexpr int kPatchSize = 31;
constexpr int kPad = kPatchSize + 1;

}  // namespace

FrameFeatureExtractor::FrameFeatureExtractor(const FrameFeatureConfig& config)
    : orb_(cv::ORB::create(config.maxFeatures, config.scaleFactor, config.levels, kPatchSize, 0, 2,
                           cv::ORB::HARRIS_SCORE, kPatchSize, config.fastThreshold)) {}

FeatureSet FrameFeatureExtractor::extract(const cv::Mat& grey, const cv::Mat& mask) const {
    FeatureSet features;
    orb_->detectAndCompute(grey, mask, features.keypoints, features.descriptors);
    return features;
}

namespace {

// Describes one view of a shrunk copy: `toView` maps the copy's pixels into the view (identity for
// the upright one); keypoints come back in the reference picture's pixels, `toReference` being the
// scale from the copy to the reference.
void describeView(const cv::Mat& shrunk, const cv::Matx22d& toView, cv::Size2d toReference, int budget,
                  int fastThreshold, int copyIndex, FeatureSet& all, std::vector<cv::Mat>& rows) {
    const std::vector<cv::Point2d> corners{
        {0, 0},
        {static_cast<double>(shrunk.cols), 0},
        {static_cast<double>(shrunk.cols), static_cast<double>(shrunk.rows)},
        {0, static_cast<double>(shrunk.rows)}};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const cv::Point2d& c : corners) {
        const cv::Vec2d v = toView * cv::Vec2d(c.x, c.y);
        minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
        minY = std::min(minY, v[1]), maxY = std::max(maxY, v[1]);
    }
    const cv::Matx23d warp(toView(0, 0), toView(0, 1), kPad - minX, toView(1, 0), toView(1, 1), kPad - minY);
    const cv::Size size(static_cast<int>(std::ceil(maxX - minX)) + 2 * kPad,
                        static_cast<int>(std::ceil(maxY - minY)) + 2 * kPad);
    cv::Mat view, mask;
    cv::warpAffine(shrunk, view, warp, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::warpAffine(cv::Mat(shrunk.size(), CV_8UC1, cv::Scalar(255)), mask, warp, size, cv::INTER_NEAREST,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Ptr<cv::ORB> orb =
        cv::ORB::create(budget, 1.2f, 1, kPatchSize, 0, 2, cv::ORB::HARRIS_SCORE, kPatchSize, fastThreshold);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    orb->detectAndCompute(view, mask, keypoints, descriptors);
    const cv::Matx22d back = toView.inv();
    const double sizeScale =
        std::sqrt(toReference.width * toReference.height / std::abs(cv::determinant(toView)));
    for (std::size_t i = 0; i < keypoints.size(); ++i) {
        cv::KeyPoint k = keypoints[i];
        const cv::Vec2d inCopy = back * cv::Vec2d(k.pt.x - warp(0, 2), k.pt.y - warp(1, 2));
        k.pt.x = static_cast<float>((inCopy[0] + 0.5) * toReference.width - 0.5);
        k.pt.y = static_cast<float>((inCopy[1] + 0.5) * toReference.height - 0.5);
        k.size = static_cast<float>(k.size * sizeScale);
        k.octave = copyIndex;
        all.keypoints.push_back(k);
        rows.push_back(descriptors.row(static_cast<int>(i)));
    }
}

// Foreshortening by `cos(tilt)` along the direction at `degrees`.
cv::Matx22d foreshortening(double tiltDegrees, double degrees) {
    const double a = degrees * CV_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const cv::Matx22d turn(c, s, -s, c);
    return turn.t() * cv::Matx22d(1.0, 0.0, 0.0, std::cos(tiltDegrees * CV_PI / 180.0)) * turn;
}

}  // namespace

FeatureSet extractTargetFeatures(const cv::Mat& grey, const TargetFeatureConfig& config) {
    std::vector<double> scales;
    for (double s = 1.0; std::min(grey.cols, grey.rows) * s >= config.smallestSide; s *= config.scaleStep)
        scales.push_back(s);
    double totalArea = 0.0;
    for (double s : scales) totalArea += s * s;

    FeatureSet all;
    std::vector<cv::Mat> rows;
    int copyIndex = 0;
    for (std::size_t level = 0; level < scales.size(); ++level) {
        const double s = scales[level];
        cv::Mat shrunk;
        if (level == 0)
            shrunk = grey;
        else
            cv::resize(grey, shrunk, cv::Size(), s, s, cv::INTER_AREA);
        const cv::Size2d toReference(static_cast<double>(grey.cols) / shrunk.cols,
                                     static_cast<double>(grey.rows) / shrunk.rows);
        const int budget =
            std::max(config.minFeaturesPerScale, static_cast<int>(config.maxFeatures * s * s / totalArea));
        describeView(shrunk, cv::Matx22d::eye(), toReference, budget, config.fastThreshold, copyIndex++, all,
                     rows);
        if (std::min(shrunk.cols, shrunk.rows) > config.tiltedUpToSide) continue;
        for (int d = 0; d < config.tiltDirections; ++d)
            describeView(shrunk, foreshortening(config.tiltDegrees, 180.0 * d / config.tiltDirections),
                         toReference, std::max(8, static_cast<int>(budget * config.tiltedShare)),
                         config.fastThreshold, copyIndex++, all, rows);
    }
    if (!rows.empty()) cv::vconcat(rows, all.descriptors);
    return all;
}

}  // namespace brindle::vision
