/*
 * Hill-climbs share_ by at most one config_.step per call: the current value and its neighbours
 * are scored by the refiner's correlation, and the best one is kept for the next call.
 */
#include "vision/exposure_estimator.hpp"

#include <algorithm>

namespace brindle::vision {

void ExposureEstimator::observe(const TemplateRefiner& refiner, const TargetModel& target,
                                const FramePyramid& frame, const cv::Matx33d& aligned, const Smear& motion) {
    const double moved = maxCornerDistance(cornersUnderHomography(aligned, target.referenceSize()),
                                           cornersUnderHomography(motion.previous, target.referenceSize()));
    if (moved < config_.minStreakPixels) return;
    double bestShare = share_;
    // Lies below the range of a correlation, so the first score is accepted; if no candidate
    // yields one, share_ stays.
    double bestScore = -2.0;
    for (const double share : {share_, share_ - config_.step, share_ + config_.step}) {
        // At share 0 only 0 and the step above it are tried.
        if (share < 0.0 || share > 1.0) continue;
        const std::optional<double> score = refiner.correlation(
            target, frame, aligned, Smear{motion.previous, motion.beforePrevious, share}, config_.points);
        // Ties keep the current estimate, which is tried first.
        if (score && *score > bestScore + 1e-6) {
            bestScore = *score;
            bestShare = share;
        }
    }
    share_ = bestShare;
}

}  // namespace brindle::vision
