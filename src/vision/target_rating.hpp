// How well a picture will track: how many features it has and how evenly they cover it.
//
// A picture with few features, or with features bunched in one area (a logo on a blank page), is
// found late and tracked shakily, and is lost as soon as a hand covers its textured part. The rating
// catches such content when the target database is built, before it is printed.
#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace brindle::vision {

struct RatingThresholds {
    int minFeatures = 150;
    double minCoverage = 0.6;  // share of grid cells holding enough features
    int gridCells = 5;         // per side
    int featuresPerCell = 3;
};

struct TargetRating {
    int featureCount = 0;
    double coverage = 0.0;  // 0..1
    int stars = 0;          // 0..5, for people
    bool passes = false;
    std::string reason;  // why it fails; empty when it passes
};

// Rates a picture (RGB or grey, any size; it is normalised to the size the tracker uses).
TargetRating rateTargetPicture(const cv::Mat& picture, const RatingThresholds& thresholds = {});

}  // namespace brindle::vision
