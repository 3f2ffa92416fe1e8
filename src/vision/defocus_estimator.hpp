// How far out of focus the camera is, learnt from how blurred the targets look.
//
// A phone focuses by itself and now and then on the wrong thing (the hand, the far end of the
// table), and a blurred frame matches a sharp patch of the picture badly: the finest pyramid level
// stops holding and the corners lose their precision. So the tracker draws its patches blurred by
// a disc as wide as the frame's (see patch_alignment.hpp), and measures that width: after a target
// has been aligned, its picture is drawn with the current radius and with one a step smaller and
// larger, and the estimate moves to whichever matches the frame best.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "vision/frame_pyramid.hpp"
#include "vision/target_database.hpp"
#include "vision/template_refiner.hpp"

namespace brindle::vision {

struct DefocusConfig {
    double stepPixels = 1.0;
    double minPixels = 3.0;   // the smallest disc measured: below it a frame counts as sharp
    double maxPixels = 12.0;  // in the finest level's pixels
    int points = 12;          // track points compared per measurement
};

class DefocusEstimator {
  public:
    explicit DefocusEstimator(const DefocusConfig& config = {}) : config_(config) {}

    // The radius of the blur disc, in pixels of the finest level.
    double radius() const { return radius_; }
    // `aligned` is where the target is in this frame, `smear` how the motion smears it.
    void observe(const TemplateRefiner& refiner, const TargetModel& target, const FramePyramid& frame,
                 const cv::Matx33d& aligned, const std::optional<Smear>& smear);
    void reset() { radius_ = 0.0; }

  private:
    DefocusConfig config_;
    double radius_ = 0.0;
};

}  // namespace brindle::vision
