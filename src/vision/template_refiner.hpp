// Aligning a target's homography to the current frame against the target's own picture.
//
// Each of the target's track points is followed from where the estimate puts it to where the frame
// shows it, by matching a small patch of the picture drawn the way the estimate says the camera
// sees it (see patch_alignment.hpp). This runs coarse to fine over the frame pyramid, from the
// coarsest level at which the target is still large enough, so a rough estimate (a fast move, a
// first detection) is pulled in before the fine levels make it precise; after each level a
// homography is fitted to the moved points (RANSAC, then least squares on the inliers) and the
// next level starts from it. When a coarse level barely changes the estimate the levels between it
// and the finest are skipped. The patches are drawn as blurred as the frames are: smeared along
// each point's motion, and by the lens's blur disc when the frames are out of focus. Because every frame is
// aligned against the picture and not against the previous frame, errors do not build up. Points that do not
// agree (under a hand, off the frame, changed by colouring) are rejected.
//
// The cost grows with the number of track points, not with the target's size on screen.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "vision/frame_pyramid.hpp"
#include "vision/patch_alignment.hpp"
#include "vision/target_database.hpp"

namespace brindle::vision {

struct RefinerConfig {
    PatchAlignmentConfig patch;
    int coarsestLevel = 2;          // of the frame pyramid
    double minTargetPixels = 24.0;  // shorter side of the target at the coarsest level used
    double settledPixels = 1.0;     // a coarse level moving the corners less than this skips to the finest
    double ransacPixels = 2.0;      // at the finest level; coarser levels scale it
    int minInliers = 10;
    double minInlierShare = 0.35;  // of the track points the estimate puts inside the frame
};

// How a moving camera smears the frame: where the target was one frame earlier (and, when known,
// two frames earlier, so that a speeding up or slowing down motion is followed), and for what share
// of the frame interval the shutter was open.
struct Smear {
    cv::Matx33d previous;
    std::optional<cv::Matx33d> beforePrevious;
    double exposureShare = 0.5;
};

struct Refinement {
    cv::Matx33d homography;
    int points = 0;  // followed successfully
    int inliers = 0;
    int level = 0;  // the finest pyramid level that held; above 0 when the finer ones failed
};

class TemplateRefiner {
  public:
    explicit TemplateRefiner(const RefinerConfig& config = {}) : config_(config) {}

    // Aligns `estimate` (reference pixels to frame pixels) to the frame; nothing when too few points
    // agree, which means the target is not where the estimate says (or is covered).
    std::optional<Refinement> refine(const TargetModel& target, const FramePyramid& frame,
                                     const cv::Matx33d& estimate,
                                     const std::optional<Smear>& smear = std::nullopt) const;

    // How well the picture, drawn with `smear` and the blur disc of `defocusPixels` (default: the
    // current one), matches the finest frame level where `homography` puts it: the mean patch
    // correlation over up to `points` track points, without searching.
    std::optional<double> correlation(const TargetModel& target, const FramePyramid& frame,
                                      const cv::Matx33d& homography, const std::optional<Smear>& smear,
                                      int points, std::optional<double> defocusPixels = std::nullopt) const;

    // The radius of the lens's blur disc in the frames now, in pixels of the finest level (see
    // defocus_estimator.hpp); 0 while they are sharp.
    double defocus() const { return defocusPixels_; }
    void setDefocus(double pixels) { defocusPixels_ = pixels; }

  private:
    std::optional<Refinement> alignAtLevel(const TargetModel& target, const FramePyramid& frame,
                                           const cv::Matx33d& estimate, const std::optional<Smear>& smear,
                                           int level) const;

    RefinerConfig config_;
    double defocusPixels_ = 0.0;
};

}  // namespace brindle::vision
