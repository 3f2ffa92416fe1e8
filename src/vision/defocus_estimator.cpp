#include "vision/defocus_estimator.hpp"

#include <algorithm>

namespace brindle::vision {

void DefocusEstimator::observe(const TemplateRefiner& refiner, const TargetModel& target,
                               const FramePyramid& frame, const cv::Matx33d& aligned,
                               const std::optional<Smear>& smear) {
    double best = radius_;
    double bestScore = -2.0;
    const double smaller = radius_ - config_.stepPixels < config_.minPixels ? 0.0 : radius_ - config_.stepPixels;
    const double larger = std::max(config_.minPixels, radius_ + config_.stepPixels);
    for (const double radius : {radius_, smaller, larger}) {
        if (radius > config_.maxPixels) continue;
        const std::optional<double> score = refiner.correlation(target, frame, aligned, smear, config_.points, radius);
        // Ties keep the current estimate, which is tried first.
        if (score && *score > bestScore + 1e-6) {
            bestScore = *score;
            best = radius;
        }
    }
    radius_ = best;
}

}  // namespace brindle::vision
