// Binary (ORB) features of camera frames and of target pictures.
//
// Frames are described on ORB's own pyramid and, over a region that moves from frame to frame, on a
// finer level: the frame enlarged twice, since a card 48 pixels wide is hardly wider than ORB's
// 31-pixel patch and at the frame's own size leaves almost no patch that shows only the card.
// Targets are described on a pyramid of shrunk copies, each padded so features near the picture's
// edges survive, so that a target seen small (a card at arm's length) still finds features of its
// own size to match. ORB's features survive a tilt of about 30 degrees; for a card on a desk seen at
// a steeper angle, the small copies are also described as a tilted camera sees them (foreshortened
// along a few directions, as affine-simulation matching does), with the keypoints mapped back onto
// the upright picture. The smallest copies are described once more enlarged the way the finer
// level enlarges the frame, soft as that is, so the finer level's features find twins of their own
// kind.
#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/features2d.hpp>

namespace brindle::vision {

// How much the frame's finer level enlarges the frame, for cards too small for ORB's patch at the
// frame's own size.
constexpr double kFinerScale = 2.0;
// The `class_id` of a keypoint described on the finer level (a frame's) or on an enlarged copy (a
// target's): such features are matched only with each other, since an enlarged picture is softer
// than one described at that size.
constexpr int kFinerFeature = 1;

inline bool isFinerFeature(const cv::KeyPoint& k) {
    return k.class_id == kFinerFeature;
}

struct FeatureSet {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;  // CV_8U, one 32-byte row per keypoint
};

struct FrameFeatureConfig {
    int maxFeatures = 700;
    int levels = 4;
    float scaleFactor = 1.4f;
    int fastThreshold = 14;
    int maxFinerFeatures = 100;  // of the finer level's region
};

class FrameFeatureExtractor {
  public:
    explicit FrameFeatureExtractor(const FrameFeatureConfig& config = {});
    // Features of the frame's own levels and, when `finerRegion` (frame pixels) is not empty, of that
    // region enlarged by `kFinerScale`, where a card 40 to 70 pixels wide shows enough of itself
    // inside ORB's patch to be told apart. All keypoints are in frame pixels; the finer ones are
    // marked (`isFinerFeature`). `mask` (CV_8UC1 or empty) marks where features may be taken.
    FeatureSet extract(const cv::Mat& grey, const cv::Mat& mask = cv::Mat(), cv::Rect finerRegion = {}) const;

    // The region the finer level covers in frame `frameNumber`: half the frame's width and height.
    // Nine such regions a quarter frame apart hold every card up to a quarter of the frame whole;
    // the middle one, where a camera is pointed at a card, comes every other frame, the eight
    // others take turns in between. Enlarging a quarter of the frame costs about what the frame's
    // own finest level does.
    static cv::Rect finerRegion(cv::Size frameSize, std::int64_t frameNumber);

  private:
    cv::Ptr<cv::ORB> orb_;
    cv::Ptr<cv::ORB> finerOrb_;
};

struct TargetFeatureConfig {
    int maxFeatures = 900;    // over all scales
    double scaleStep = 0.72;  // between successive shrunk copies
    int smallestSide = 40;    // pixels of the smallest copy
    int fastThreshold = 12;
    // Features of every copy at least: a share of the area alone would leave the copies of a card
    // seen across the desk with a couple of dozen, too few for a homography once some are shared
    // with other cards.
    int minFeaturesPerScale = 120;
    // The foreshortened views: a camera tilted `tiltDegrees` from the picture's normal, the
    // foreshortening along `tiltDirections` directions spread over half a turn, for the copies
    // whose shorter side is at most `tiltedUpToSide` pixels; each view gets `tiltedShare` of the
    // copy's features.
    double tiltDegrees = 50.0;
    int tiltDirections = 3;
    int tiltedUpToSide = 200;
    double tiltedShare = 0.5;
    // Copies whose shorter side is at most this many pixels are also described enlarged by
    // `kFinerScale`, upright and tilted, as the frame's finer level shows a card that small.
    int finerUpToSide = 70;
};

// Features of a target picture (grey, CV_8UC1) with keypoints in the picture's own pixels; each
// keypoint's `octave` holds the index of the copy or view it came from.
FeatureSet extractTargetFeatures(const cv::Mat& grey, const TargetFeatureConfig& config = {});

}  // namespace brindle::vision
