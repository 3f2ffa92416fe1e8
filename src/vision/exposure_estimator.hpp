// The camera's exposure time as a share of the frame interval, learnt from how smeared moving
// targets look.
//
// The tracker draws a moving target's patches smeared along their motion (see template_refiner.hpp)
// and needs to know how long the streaks are. Cameras choose their exposure themselves and change
// it with the light, so it is measured rather than configured: after a target has been aligned in
// a frame in which it moved enough to smear visibly, its picture is drawn with the streaks of the
// current estimate and of a slightly shorter and longer exposure, and the estimate moves to
// whichever matches the frame best.
#pragma once

#include <opencv2/core.hpp>

#include "vision/frame_pyramid.hpp"
#include "vision/target_database.hpp"
#include "vision/template_refiner.hpp"

namespace brindle::vision {

struct ExposureConfig {
    double initialShare = 0.5;
    double step = 0.125;
    double minStreakPixels = 4.0;  // the motion over a whole frame interval needed to measure
    int points = 12;               // track points compared per measurement
};

class ExposureEstimator {
  public:
    explicit ExposureEstimator(const ExposureConfig& config = {})
        : config_(config), share_(config.initialShare) {}

    double share() const { return share_; }
    // `aligned` is where the target is in this frame; `motion` says where it was before (its
    // exposure share is ignored).
    void observe(const TemplateRefiner& refiner, const TargetModel& target, const FramePyramid& frame,
                 const cv::Matx33d& aligned, const Smear& motion);
    void reset() { share_ = config_.initialShare; }

  private:
    ExposureConfig config_;
    double share_;
};

}  // namespace brindle::vision
