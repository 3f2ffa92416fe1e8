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

FeatureSet extractTargetFeatures(const cv::Mat& grey, const TargetFeatureConfig& config) {
    std::vector<double> scales;
    for (double s = 1.0; std::min(grey.cols, grey.rows) * s >= config.smallestSide; s *= config.scaleStep)
        scales.push_back(s);
    double totalArea = 0.0;
    for (double s : scales) totalArea += s * s;

    FeatureSet all;
    std::vector<cv::Mat> rows;
    for (std::size_t level = 0; level < scales.size(); ++level) {
        const double s = scales[level];
        cv::Mat shrunk;
        if (level == 0)
            shrunk = grey;
        else
            cv::resize(grey, shrunk, cv::Size(), s, s, cv::INTER_AREA);
        cv::Mat padded;
        cv::copyMakeBorder(shrunk, padded, kPad, kPad, kPad, kPad, cv::BORDER_REPLICATE);
        const int budget = std::max(24, static_cast<int>(config.maxFeatures * s * s / totalArea));
        cv::Ptr<cv::ORB> orb = cv::ORB::create(budget, 1.2f, 1, kPatchSize, 0, 2, cv::ORB::HARRIS_SCORE,
                                               kPatchSize, config.fastThreshold);
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat mask = cv::Mat::zeros(padded.size(), CV_8UC1);
        mask(cv::Rect(kPad, kPad, shrunk.cols, shrunk.rows)).setTo(255);
        cv::Mat descriptors;
        orb->detectAndCompute(padded, mask, keypoints, descriptors);
        const double sx = static_cast<double>(grey.cols) / shrunk.cols;
        const double sy = static_cast<double>(grey.rows) / shrunk.rows;
        for (std::size_t i = 0; i < keypoints.size(); ++i) {
            cv::KeyPoint k = keypoints[i];
            k.pt.x = static_cast<float>((k.pt.x - kPad + 0.5) * sx - 0.5);
            k.pt.y = static_cast<float>((k.pt.y - kPad + 0.5) * sy - 0.5);
            k.size = static_cast<float>(k.size * sx);
            k.octave = static_cast<int>(level);
            all.keypoints.push_back(k);
            rows.push_back(descriptors.row(static_cast<int>(i)));
        }
    }
    if (!rows.empty()) cv::vconcat(rows, all.descriptors);
    return all;
}

}  // namespace brindle::vision
