#include "vision/template_refiner.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/calib3d.hpp>

namespace brindle::vision {
namespace {

// The picture levels are box-filtered halvings: pixel centre x of level k lies at
// 2^k x + (2^k - 1) / 2 of level 0.
cv::Point2f pictureToLevel(const cv::Point2f& p, int level) {
    const float scale = std::ldexp(1.0f, level);
    const float offset = 0.5f * scale - 0.5f;
    return {(p.x - offset) / scale, (p.y - offset) / scale};
}

// The derivative of the homography's image of `p` with respect to `p`.
cv::Matx22d jacobianAt(const cv::Matx33d& h, const cv::Point2f& p) {
    const double w = h(2, 0) * p.x + h(2, 1) * p.y + h(2, 2);
    const double x = (h(0, 0) * p.x + h(0, 1) * p.y + h(0, 2)) / w;
    const double y = (h(1, 0) * p.x + h(1, 1) * p.y + h(1, 2)) / w;
    return cv::Matx22d(h(0, 0) - x * h(2, 0), h(0, 1) - x * h(2, 1), h(1, 0) - y * h(2, 0),
                       h(1, 1) - y * h(2, 1)) *
           (1.0 / w);
}

// How the target's picture looks at one frame level under a homography: the picture level to draw
// from (the one whose pixels are closest in size to the frame level's) and each track point's view.
class LevelView {
  public:
    LevelView(const TargetModel& target, const cv::Matx33d& homography, const std::optional<Smear>& smear,
              double defocus, int level)
        : target_(target), homography_(homography), smear_(smear), defocus_(defocus), level_(level) {
        const cv::Point2f centre(0.5f * (target.referenceSize().width - 1),
                                 0.5f * (target.referenceSize().height - 1));
        const double picturePerFrame =
            FramePyramid::scale(level) / std::sqrt(std::abs(cv::determinant(jacobianAt(homography, centre))));
        pictureLevel_ = std::clamp(static_cast<int>(std::lround(std::log2(picturePerFrame))), 0,
                                   static_cast<int>(target.greyLevels.size()) - 1);
        cv::perspectiveTransform(target.trackPoints, projected_, cv::Mat(homography));
        if (smear) cv::perspectiveTransform(target.trackPoints, before_, cv::Mat(smear->previous));
        if (smear && smear->beforePrevious)
            cv::perspectiveTransform(target.trackPoints, earlier_, cv::Mat(*smear->beforePrevious));
    }

    const cv::Mat& picture() const { return target_.greyLevels[static_cast<std::size_t>(pictureLevel_)]; }
    std::size_t points() const { return projected_.size(); }
    const cv::Point2f& projected(std::size_t point) const { return projected_[point]; }

    PatchView view(std::size_t point) const {
        const float frameScale = FramePyramid::scale(level_);
        PatchView view;
        view.picturePoint = pictureToLevel(target_.trackPoints[point], pictureLevel_);
        view.framePoint = FramePyramid::toLevel(projected_[point], level_);
        view.frameToPicture = cv::Matx22f(jacobianAt(homography_, target_.trackPoints[point]).inv() *
                                          static_cast<double>(frameScale / std::ldexp(1.0f, pictureLevel_)));
        if (smear_) view.blur = velocity(point) * static_cast<float>(smear_->exposureShare / frameScale);
        view.defocus = static_cast<float>(defocus_ / frameScale);
        return view;
    }

  private:
    // The point's motion per frame interval at this frame's time: the last step, corrected by half
    // the change from the step before, because the exposure is centred on the frame's time.
    cv::Point2f velocity(std::size_t point) const {
        const cv::Point2f last = projected_[point] - before_[point];
        if (earlier_.empty()) return last;
        return last + 0.5f * (last - (before_[point] - earlier_[point]));
    }

    const TargetModel& target_;
    cv::Matx33d homography_;
    std::optional<Smear> smear_;
    double defocus_;
    int level_;
    int pictureLevel_ = 0;
    std::vector<cv::Point2f> projected_, before_, earlier_;
};

bool insideFrame(const cv::Point2f& p, cv::Size size) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(size.width) &&
           p.y < static_cast<float>(size.height);
}

}  // namespace

std::optional<Refinement> TemplateRefiner::refine(const TargetModel& target, const FramePyramid& frame,
                                                  const cv::Matx33d& estimate,
                                                  const std::optional<Smear>& smear) const {
    const double side = shortestSide(cornersUnderHomography(estimate, target.referenceSize()));
    int level = std::min(config_.coarsestLevel, frame.levels() - 1);
    while (level > 0 && side / FramePyramid::scale(level) < config_.minTargetPixels) --level;

    std::optional<Refinement> best;
    cv::Matx33d current = estimate;
    for (; level >= 0; --level) {
        const std::optional<Refinement> step = alignAtLevel(target, frame, current, smear, level);
        // A coarse level can fail where a finer one holds (a coloured page keeps only its thin printed
        // frame, which coarse patches mix with the changed drawing), and a fine level where a coarser
        // one held (a blurred frame has little fine detail); the best fit so far is then kept.
        if (!step) {
            if (best) break;
            continue;
        }
        const double moved =
            maxCornerDistance(cornersUnderHomography(current, target.referenceSize()),
                              cornersUnderHomography(step->homography, target.referenceSize()));
        current = step->homography;
        best = step;
        if (level > 1 && moved < config_.settledPixels) level = 1;
    }
    return best;
}

std::optional<Refinement> TemplateRefiner::alignAtLevel(const TargetModel& target, const FramePyramid& frame,
                                                        const cv::Matx33d& estimate,
                                                        const std::optional<Smear>& smear, int level) const {
    const LevelView views(target, estimate, smear, defocusPixels_, level);
    std::vector<cv::Point2f> fromReference, toFrame;
    int expected = 0;
    // Coarse levels only pull the estimate in for the finest one: half the points do.
    const std::size_t stride = level > 0 ? 2 : 1;
    for (std::size_t i = 0; i < views.points(); i += stride) {
        if (!insideFrame(views.projected(i), frame.size())) continue;
        ++expected;
        const std::optional<cv::Point2f> found =
            alignPatch(views.picture(), frame.level(level), views.view(i), config_.patch);
        if (!found) continue;
        fromReference.push_back(target.trackPoints[i]);
        toFrame.push_back(FramePyramid::fromLevel(*found, level));
    }
    if (static_cast<int>(fromReference.size()) < config_.minInliers) return std::nullopt;
    std::vector<uchar> inlierMask;
    const cv::Mat h =
        cv::findHomography(fromReference, toFrame, cv::RANSAC,
                           config_.ransacPixels * FramePyramid::scale(level), inlierMask, 500, 0.995);
    if (h.empty()) return std::nullopt;
    const int inliers = cv::countNonZero(inlierMask);
    if (inliers < config_.minInliers || inliers < config_.minInlierShare * expected) return std::nullopt;
    return Refinement{cv::Matx33d(h), static_cast<int>(fromReference.size()), inliers, level};
}

std::optional<double> TemplateRefiner::correlation(const TargetModel& target, const FramePyramid& frame,
                                                   const cv::Matx33d& homography,
                                                   const std::optional<Smear>& smear, int points,
                                                   std::optional<double> defocusPixels) const {
    const LevelView views(target, homography, smear, defocusPixels.value_or(defocusPixels_), 0);
    // Every point in the frame counts, a patch that cannot be compared as no match, so that
    // different smears are judged on the same points.
    PatchAlignmentConfig anyTexture = config_.patch;
    anyTexture.minTexture = 0.0f;
    const std::size_t stride =
        std::max<std::size_t>(1, views.points() / static_cast<std::size_t>(std::max(1, points)));
    double sum = 0.0;
    int counted = 0;
    for (std::size_t i = 0; i < views.points(); i += stride) {
        if (!insideFrame(views.projected(i), frame.size())) continue;
        ++counted;
        sum += patchCorrelation(views.picture(), frame.level(0), views.view(i), anyTexture).value_or(0.0f);
    }
    if (counted == 0) return std::nullopt;
    return sum / counted;
}

}  // namespace brindle::vision
