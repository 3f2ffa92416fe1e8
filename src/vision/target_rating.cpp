/*
 * Scores a picture from ORB keypoints detected on its grey reference version, both by their number
 * and by how many cells of a square grid they fill. The weaker of the two sets the stars, while
 * passing depends on separate minimums, so stars and verdict can move independently.
 */
#include "vision/target_rating.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "vision/target_database.hpp"

namespace brindle::vision {

TargetRating rateTargetPicture(const cv::Mat& picture, const RatingThresholds& thresholds) {
    TargetRating rating;
    if (picture.empty()) {
        rating.reason = "empty picture";
        return rating;
    }
    const cv::Mat grey = referenceGrey(picture);
    // One fixed detector, independent of the tracker's budget, so ratings compare across pictures.
    cv::Ptr<cv::ORB> orb = cv::ORB::create(2000, 1.2f, 1, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 20);
    std::vector<cv::KeyPoint> keypoints;
    orb->detect(grey, keypoints);
    rating.featureCount = static_cast<int>(keypoints.size());

    const int cells = std::max(1, thresholds.gridCells);
    std::vector<int> perCell(static_cast<std::size_t>(cells * cells), 0);
    for (const cv::KeyPoint& k : keypoints) {
        // With 5 cells, a keypoint at x 300 of a 500-pixel width falls in column 3; the clamp
        // keeps the index inside the grid.
        const int cx = std::clamp(static_cast<int>(k.pt.x * cells / grey.cols), 0, cells - 1);
        const int cy = std::clamp(static_cast<int>(k.pt.y * cells / grey.rows), 0, cells - 1);
        ++perCell[static_cast<std::size_t>(cy * cells + cx)];
    }
    const auto covered = std::count_if(perCell.begin(), perCell.end(),
                                       [&thresholds](int n) { return n >= thresholds.featuresPerCell; });
    rating.coverage = static_cast<double>(covered) / static_cast<double>(perCell.size());

    // Full score takes twice the minimum: at 150 required, 150 features score 0.5 and so earn at
    // most 2 stars.
    const double countScore = std::min(1.0, rating.featureCount / (2.0 * thresholds.minFeatures));
    // The tiny addend stops a product that rounding leaves just below a whole number from losing a
    // star.
    rating.stars = static_cast<int>(std::floor(5.0 * std::min(countScore, rating.coverage) + 1e-9));
    // The count is tested first, so a picture failing both tests reports only its features.
    if (rating.featureCount < thresholds.minFeatures)
        rating.reason = "too few features (" + std::to_string(rating.featureCount) + " < " +
                        std::to_string(thresholds.minFeatures) + ")";
    else if (rating.coverage < thresholds.minCoverage)
        rating.reason = "features cover too little of the picture (" +
                        std::to_string(static_cast<int>(std::lround(rating.coverage * 100))) +
                        " % of the grid)";
    rating.passes = rating.reason.empty();
    return rating;
}

}  // namespace brindle::vision
