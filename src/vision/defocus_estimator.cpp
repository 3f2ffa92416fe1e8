#include "vision/defocus_estimator.hpp"

#include <algorithm>
#include <array>

namespace brindle::vision {

void DefocusEstimator::observe(const TemplateRefiner& refiner, const TargetModel& target,
                               const FramePyramid& frame, const cv::Matx33d& aligned,
                               const std::optional<Smear>& smear) {
    double best = radius_;
    double bestScore = -2.0;
    const double smaller =
        radius_ - config_.stepPixels < config_.minPixels ? 0.0 : radius_ - config_.stepPixels;
    const double larger = std::max(config_.minPixels, radius_ + config_.stepPixels);
    const std::array<double, 3> tried{radius_, smaller, larger};
    for (std::size_t k = 0; k < tried.size(); ++k) {
        const double radius = tried[k];
        // A step that lands on the current estimate (a sharp frame cannot get sharper) is not tried twice.
        if (radius > config_.maxPixels || (k > 0 && radius == radius_)) continue;
        const std::optional<double> score =
            refiner.correlation(target, frame, aligned, smear, config_.points, radius);
        // Ties keep the current estimate, which is tried first.
        if (score && *score > bestScore + 1e-6) {
            bestScore = *score;
            best = radius;
        }
    }
    radius_ = best;
}

}  // namespace brindle::vision
