/*
 * Finds ORB features in camera frames and in reference pictures so that the two can be matched.
 * For a frame, extract() describes the whole image and then an enlarged part of it, which
 * finerRegion() chooses by frame number. For a target, extractTargetFeatures() makes shrunk
 * copies, some also tilted or enlarged, and describeView() maps each copy's keypoints back to the
 * reference picture. In both, descriptor row i belongs to keypoint i, so the two lists must grow
 * together.
 */
#include "vision/orb_features.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace brindle::vision {
namespace {

constexpr int kPatchSize = 31;
// ORB is told to ignore a border of kPatchSize pixels; padding a view by one more lets it find
// features right up to the picture's edge.
constexpr int kPad = kPatchSize + 1;
constexpr int kOwnSizeFeature = -1;  // cv::KeyPoint's own class_id

}  // namespace

// The finer extractor has a budget of its own, so features of the enlarged part do not compete
// with those of the whole frame.
FrameFeatureExtractor::FrameFeatureExtractor(const FrameFeatureConfig& config)
    : orb_(cv::ORB::create(config.maxFeatures, config.scaleFactor, config.levels, kPatchSize, 0, 2,
                           cv::ORB::HARRIS_SCORE, kPatchSize, config.fastThreshold)),
      finerOrb_(cv::ORB::create(config.maxFinerFeatures, config.scaleFactor, 1, kPatchSize, 0, 2,
                                cv::ORB::HARRIS_SCORE, kPatchSize, config.fastThreshold)) {}

FeatureSet FrameFeatureExtractor::extract(const cv::Mat& grey, const cv::Mat& mask,
                                          cv::Rect finerRegion) const {
    FeatureSet features;
    orb_->detectAndCompute(grey, mask, features.keypoints, features.descriptors);
    // Clipping keeps the crop inside the image; an empty region, or one smaller than a patch,
    // skips the finer pass.
    finerRegion &= cv::Rect(0, 0, grey.cols, grey.rows);
    if (finerRegion.width < kPatchSize || finerRegion.height < kPatchSize) return features;
    cv::Mat enlarged, enlargedMask;
    cv::resize(grey(finerRegion), enlarged, cv::Size(), kFinerScale, kFinerScale, cv::INTER_LINEAR);
    if (!mask.empty())
        cv::resize(mask(finerRegion), enlargedMask, enlarged.size(), 0.0, 0.0, cv::INTER_NEAREST);
    std::vector<cv::KeyPoint> finer;
    cv::Mat finerDescriptors;
    finerOrb_->detectAndCompute(enlarged, enlargedMask, finer, finerDescriptors);
    if (finer.empty()) return features;
    const auto scale = static_cast<float>(1.0 / kFinerScale);
    const cv::Point2f offset(static_cast<float>(finerRegion.x), static_cast<float>(finerRegion.y));
    // With a kFinerScale of 2, for example, x = 21 in the enlarged copy becomes 21.5 / 2 - 0.5 =
    // 10.25, plus the region's left edge.
    for (cv::KeyPoint& k : finer) {
        // Pixel centres: pixel x of the enlarged copy sits over (x + 0.5) / scale - 0.5 of the region.
        k.pt = (k.pt + cv::Point2f(0.5f, 0.5f)) * scale - cv::Point2f(0.5f, 0.5f) + offset;
        k.size *= scale;
        // Marks which pass a keypoint came from; those of the whole frame keep ORB's own -1, which
        // equals kOwnSizeFeature.
        k.class_id = kFinerFeature;
        features.keypoints.push_back(k);
    }
    // vconcat needs equal column counts, which an empty first matrix does not have.
    if (features.descriptors.empty())
        features.descriptors = finerDescriptors;
    else
        cv::vconcat(features.descriptors, finerDescriptors, features.descriptors);
    return features;
}

// The region is half the frame each way and moves in quarter steps. In a 640x480 frame, number 5
// takes kOthers[2], place 2, which is 320x240 at (320, 0). The middle comes every second frame and
// the full round takes 16.
cv::Rect FrameFeatureExtractor::finerRegion(cv::Size frameSize, std::int64_t frameNumber) {
    const cv::Size size(frameSize.width / 2, frameSize.height / 2);
    const int stepX = frameSize.width / 4, stepY = frameSize.height / 4;
    // Of the 3 x 3 places, 4 is the middle; the others in turn on odd frames.
    constexpr int kOthers[8] = {0, 1, 2, 5, 8, 7, 6, 3};
    const int place = frameNumber % 2 == 0 ? 4 : kOthers[(frameNumber / 2) % 8];
    return {(place % 3) * stepX, (place / 3) * stepY, size.width, size.height};
}

namespace {

// Describes one view of a shrunk copy: `toView` maps the copy's pixels into the view (identity for
// the upright one); keypoints come back in the reference picture's pixels, `toReference` being the
// scale from the copy to the reference.
void describeView(const cv::Mat& shrunk, const cv::Matx22d& toView, cv::Size2d toReference, int budget,
                  int fastThreshold, int copyIndex, int kind, FeatureSet& all, std::vector<cv::Mat>& rows) {
    const std::vector<cv::Point2d> corners{
        {0, 0},
        {static_cast<double>(shrunk.cols), 0},
        {static_cast<double>(shrunk.cols), static_cast<double>(shrunk.rows)},
        {0, static_cast<double>(shrunk.rows)}};
    // The bounds of the transformed corners give the view's size and the shift that keeps it at
    // positive coordinates.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const cv::Point2d& c : corners) {
        const cv::Vec2d v = toView * cv::Vec2d(c.x, c.y);
        minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
        minY = std::min(minY, v[1]), maxY = std::max(maxY, v[1]);
    }
    const cv::Matx23d warp(toView(0, 0), toView(0, 1), kPad - minX, toView(1, 0), toView(1, 1), kPad - minY);
    const cv::Size size(static_cast<int>(std::ceil(maxX - minX)) + 2 * kPad,
                        static_cast<int>(std::ceil(maxY - minY)) + 2 * kPad);
    cv::Mat view, mask;
    // Repeating the border pixels avoids an artificial edge around the picture, while the mask,
    // zero outside it, keeps keypoints off the padding.
    cv::warpAffine(shrunk, view, warp, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::warpAffine(cv::Mat(shrunk.size(), CV_8UC1, cv::Scalar(255)), mask, warp, size, cv::INTER_NEAREST,
                   cv::BORDER_CONSTANT, cv::Scalar(0));
    // One level is enough, because the caller supplies the scales as separate copies.
    cv::Ptr<cv::ORB> orb =
        cv::ORB::create(budget, 1.2f, 1, kPatchSize, 0, 2, cv::ORB::HARRIS_SCORE, kPatchSize, fastThreshold);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    orb->detectAndCompute(view, mask, keypoints, descriptors);
    const cv::Matx22d back = toView.inv();
    // The square root of the area ratio serves as one scale for both axes: a view squeezed to half
    // its area enlarges sizes by 1.41.
    const double sizeScale =
        std::sqrt(toReference.width * toReference.height / std::abs(cv::determinant(toView)));
    for (std::size_t i = 0; i < keypoints.size(); ++i) {
        cv::KeyPoint k = keypoints[i];
        // Undoes the warp in reverse order, first the shift and then toView. The halves below keep
        // pixel centres aligned: at a scale of 2, x = 10 becomes 20.5.
        const cv::Vec2d inCopy = back * cv::Vec2d(k.pt.x - warp(0, 2), k.pt.y - warp(1, 2));
        k.pt.x = static_cast<float>((inCopy[0] + 0.5) * toReference.width - 0.5);
        k.pt.y = static_cast<float>((inCopy[1] + 0.5) * toReference.height - 0.5);
        k.size = static_cast<float>(k.size * sizeScale);
        // Replaces ORB's pyramid level with the number of the view, which differs for each call
        // made for a target.
        k.octave = copyIndex;
        k.class_id = kind;
        all.keypoints.push_back(k);
        // The row shares the descriptors' reference-counted data, so it stays valid after this
        // function returns.
        rows.push_back(descriptors.row(static_cast<int>(i)));
    }
}

// Foreshortening by `cos(tilt)` along the direction at `degrees`.
cv::Matx22d foreshortening(double tiltDegrees, double degrees) {
    const double a = degrees * CV_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const cv::Matx22d turn(c, s, -s, c);
    return turn.t() * cv::Matx22d(1.0, 0.0, 0.0, std::cos(tiltDegrees * CV_PI / 180.0)) * turn;
}

}  // namespace

FeatureSet extractTargetFeatures(const cv::Mat& grey, const TargetFeatureConfig& config) {
    std::vector<double> scales;
    // scaleStep must be below 1 and smallestSide above 0, or the loop would not end. A picture
    // already under smallestSide gets no scales and yields an empty set.
    for (double s = 1.0; std::min(grey.cols, grey.rows) * s >= config.smallestSide; s *= config.scaleStep)
        scales.push_back(s);
    double totalArea = 0.0;
    for (double s : scales) totalArea += s * s;

    FeatureSet all;
    std::vector<cv::Mat> rows;
    int copyIndex = 0;
    for (std::size_t level = 0; level < scales.size(); ++level) {
        const double s = scales[level];
        cv::Mat shrunk;
        if (level == 0)
            shrunk = grey;
        else
            cv::resize(grey, shrunk, cv::Size(), s, s, cv::INTER_AREA);
        // Taken from the real sizes, as resize rounds to whole pixels and `s` would be slightly
        // off.
        const cv::Size2d toReference(static_cast<double>(grey.cols) / shrunk.cols,
                                     static_cast<double>(grey.rows) / shrunk.rows);
        // Features are shared out by area: 1000 over scales 1 and 0.5 give 800 and 200. The
        // minimum per scale can lift the sum above maxFeatures.
        const int budget =
            std::max(config.minFeaturesPerScale, static_cast<int>(config.maxFeatures * s * s / totalArea));
        const auto describe = [&](const cv::Mat& copy, cv::Size2d copyToReference, bool tilted, int kind) {
            describeView(copy, cv::Matx22d::eye(), copyToReference, budget, config.fastThreshold, copyIndex++,
                         kind, all, rows);
            if (!tilted) return;
            // Directions cover only half a turn, since a tilt at 180 degrees equals the one at 0:
            // four give 0, 45, 90 and 135. Each tilted view gets its own budget on top of the
            // upright one's.
            for (int d = 0; d < config.tiltDirections; ++d)
                describeView(copy, foreshortening(config.tiltDegrees, 180.0 * d / config.tiltDirections),
                             copyToReference, std::max(8, static_cast<int>(budget * config.tiltedShare)),
                             config.fastThreshold, copyIndex++, kind, all, rows);
        };
        const int side = std::min(shrunk.cols, shrunk.rows);
        describe(shrunk, toReference, side <= config.tiltedUpToSide, kOwnSizeFeature);
        if (side > config.finerUpToSide) continue;
        // As the frame's finer level sees a card this small: the small copy, enlarged.
        cv::Mat enlarged;
        cv::resize(shrunk, enlarged, cv::Size(), kFinerScale, kFinerScale, cv::INTER_LINEAR);
        // An enlarged pixel covers less of the reference, so its scale is divided by the
        // enlargement.
        describe(enlarged, cv::Size2d(toReference.width / kFinerScale, toReference.height / kFinerScale),
                 true, kFinerFeature);
    }
    // Joined once at the end, in the order the keypoints were added; vconcat needs at least one
    // row.
    if (!rows.empty()) cv::vconcat(rows, all.descriptors);
    return all;
}

}  // namespace brindle::vision
