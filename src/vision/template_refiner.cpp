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

double shorterSide(const Corners& c) {
    return std::min(
        {cv::norm(c[1] - c[0]), cv::norm(c[2] - c[1]), cv::norm(c[3] - c[2]), cv::norm(c[0] - c[3])});
}

}  // namespace

std::optional<Refinement> TemplateRefiner::refine(const TargetModel& target, const FramePyramid& frame,
                                                  const cv::Matx33d& estimate,
                                                  const std::optional<cv::Matx33d>& previous) const {
    const double side = shorterSide(cornersUnderHomography(estimate, target.referenceSize()));
    int level = std::min(config_.coarsestLevel, frame.levels() - 1);
    while (level > 0 && side / FramePyramid::scale(level) < config_.minTargetPixels) --level;

    std::optional<Refinement> best;
    cv::Matx33d current = estimate;
    for (; level >= 0; --level) {
        const std::optional<Refinement> step = alignAtLevel(target, frame, current, previous, level);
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
                                                        const std::optional<cv::Matx33d>& previous,
                                                        int level) const {
    const cv::Mat& image = frame.level(level);
    const float frameScale = FramePyramid::scale(level);
    const cv::Point2f centre(0.5f * (target.referenceSize().width - 1),
                             0.5f * (target.referenceSize().height - 1));
    // The picture level whose pixels are closest in size to this frame level's pixels there.
    const double picturePerFrame =
        frameScale / std::sqrt(std::abs(cv::determinant(jacobianAt(estimate, centre))));
    const int pictureLevel = std::clamp(static_cast<int>(std::lround(std::log2(picturePerFrame))), 0,
                                        static_cast<int>(target.greyLevels.size()) - 1);
    const cv::Mat& picture = target.greyLevels[static_cast<std::size_t>(pictureLevel)];
    const float pictureScale = std::ldexp(1.0f, pictureLevel);

    std::vector<cv::Point2f> projected, before;
    cv::perspectiveTransform(target.trackPoints, projected, cv::Mat(estimate));
    if (previous) cv::perspectiveTransform(target.trackPoints, before, cv::Mat(*previous));
    const cv::Rect2f inside(0.0f, 0.0f, static_cast<float>(frame.size().width),
                            static_cast<float>(frame.size().height));
    std::vector<cv::Point2f> fromReference, toFrame;
    int expected = 0;
    for (std::size_t i = 0; i < projected.size(); ++i) {
        if (!inside.contains(projected[i])) continue;
        ++expected;
        PatchView view;
        view.picturePoint = pictureToLevel(target.trackPoints[i], pictureLevel);
        view.framePoint = FramePyramid::toLevel(projected[i], level);
        const cv::Matx22d toPicture = jacobianAt(estimate, target.trackPoints[i]).inv() *
                                      static_cast<double>(frameScale / pictureScale);
        view.frameToPicture = cv::Matx22f(toPicture);
        if (previous)
            view.blur = (projected[i] - before[i]) * static_cast<float>(config_.exposureShare / frameScale);
        const std::optional<cv::Point2f> found = alignPatch(picture, image, view, config_.patch);
        if (!found) continue;
        fromReference.push_back(target.trackPoints[i]);
        toFrame.push_back(FramePyramid::fromLevel(*found, level));
    }
    if (static_cast<int>(fromReference.size()) < config_.minInliers) return std::nullopt;
    std::vector<uchar> inlierMask;
    const cv::Mat h = cv::findHomography(fromReference, toFrame, cv::RANSAC,
                                         config_.ransacPixels * frameScale, inlierMask, 500, 0.995);
    if (h.empty()) return std::nullopt;
    const int inliers = cv::countNonZero(inlierMask);
    if (inliers < config_.minInliers || inliers < config_.minInlierShare * expected) return std::nullopt;
    return Refinement{cv::Matx33d(h), static_cast<int>(fromReference.size()), inliers};
}

}  // namespace brindle::vision
