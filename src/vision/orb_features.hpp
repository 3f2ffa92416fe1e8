// Binary (ORB) features of camera frames and of target pictures.
//
// Frames are described on ORB's own pyramid. Targets are described on a pyramid of shrunk copies,
// each padded so features near the picture's edges survive, so that a target seen small (a card at
// arm's length) still finds features of its own size to match. ORB's features survive a tilt of
// about 30 degrees; for a card on a desk seen at a steeper angle, the small copies are also
// described as a tilted camera sees them (foreshortened along a few directions, as affine-simulation
// matching does), with the keypoints mapped back onto the upright picture.
#pragma once

#include <vector>

#include <opencv2/features2d.hpp>

namespace brindle::vision {

struct FeatureSet {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;  // CV_8U, one 32-byte row per keypoint
};

struct FrameFeatureConfig {
    int maxFeatures = 700;
    int levels = 4;
    float scaleFactor = 1.4f;
    int fastThreshold = 14;
};

class FrameFeatureExtractor {
  public:
    explicit FrameFeatureExtractor(const FrameFeatureConfig& config = {});
    // `mask` (CV_8UC1 or empty) marks where features may be taken.
    FeatureSet extract(const cv::Mat& grey, const cv::Mat& mask = cv::Mat()) const;

  private:
    cv::Ptr<cv::ORB> orb_;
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
};

// Features of a target picture (grey, CV_8UC1) with keypoints in the picture's own pixels; each
// keypoint's `octave` holds the index of the copy or view it came from.
FeatureSet extractTargetFeatures(const cv::Mat& grey, const TargetFeatureConfig& config = {});

}  // namespace brindle::vision
