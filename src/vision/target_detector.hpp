// Finding targets in a frame from scratch: feature matching and a robust homography.
//
// Every feature of every target is held in a hashed index (see descriptor_index.hpp), one for the
// features described at their own size and one for those of enlarged small copies, which only the
// frame's finer level matches (see orb_features.hpp). Each frame feature is matched against its
// kind's whole index at once and kept only when it is clearly closer to its match than to any
// feature of another target; the kept matches vote for their targets. A target
// with enough votes is a candidate, and its own matches are the correspondences for a RANSAC
// homography, checked for enough inliers and a plausible quadrilateral. When the index's matches
// fall a little short (the index misses some, and a small target has few), the homography they do
// agree on guides a second, local match: each frame feature is compared only with the target
// features that homography puts near it, which finds most of the missed matches at a fraction of
// the cost of matching the frame against the whole target. The cost per frame grows with the
// number of frame features and the number of candidates verified (see SearchRotation), hardly with
// the size of the database.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/descriptor_index.hpp"
#include "vision/hamming_matcher.hpp"
#include "vision/orb_features.hpp"
#include "vision/target_database.hpp"

namespace brindle::vision {

struct DetectorConfig {
    DescriptorIndexConfig index;
    int maxMatchDistance = 64;  // bits of 256
    float ratio = 0.8f;         // nearest against nearest of another target
    int minVotes = 4;
    int minInliers = 15;                 // for a detection that stands on its own (naive mode)
    int minInliersBeforeAlignment = 10;  // when the template alignment confirms it (tracking)
    double minInlierShare = 0.3;
    double ransacPixels = 3.0;
    int ransacIterations = 1000;
    double minAreaPixels = 600.0;
    // Of a first homography worth a local match: four votes that agree are enough to look, since
    // the local match must then gather `minInliers` on its own. A card seen small or steeply tilted
    // leaves only four to seven distinctive votes among the whole database's features.
    int minGuideInliers = 4;
    // Below this many, the votes a guide rested on may agree on a smeared place in a blurred frame:
    // such a detection is marked as resting on few votes (see Detection).
    int minSureGuideInliers = 6;
    double guideRadius = 12.0;  // frame pixels around a target feature's predicted place
};

// A target the frame's features point to, with the matches that do.
struct Candidate {
    std::size_t target = 0;
    std::vector<cv::Point2f> referencePoints;  // target reference pixels
    std::vector<cv::Point2f> framePoints;
};

struct Detection {
    std::size_t target = 0;
    cv::Matx33d homography;  // reference pixels to frame pixels
    int matches = 0;
    int inliers = 0;
    // The local match was guided by fewer than `minSureGuideInliers` agreeing votes: only a
    // picture that lines up with a sharp frame confirms it.
    bool fewVotes = false;
};

class TargetDetector {
  public:
    TargetDetector(const TargetDatabase& database, const DetectorConfig& config = {});

    // Targets with at least `minVotes` matches, most first; `skip[i]` excludes target i (already
    // tracked).
    std::vector<Candidate> findCandidates(const FeatureSet& frame, const std::vector<bool>& skip) const;

    // Verification of one candidate, demanding `minInliers` inliers: from its own matches, and when
    // they fall short, from the local match their homography guides, done twice. Bounded: at most
    // three RANSAC fits and two local matches.
    std::optional<Detection> verify(const Candidate& candidate, const FeatureSet& frame, cv::Size frameSize,
                                    int minInliers) const;
    // Verification from an exhaustive match of the frame against the one target: slower, and the
    // most precise a detection gets without the template alignment (naive mode).
    std::optional<Detection> verifyExhaustively(std::size_t target, const FeatureSet& frame,
                                                cv::Size frameSize, int minInliers) const;

  private:
    struct Fit {
        cv::Matx33d homography;
        int inliers = 0;
    };
    std::optional<Fit> ransac(const std::vector<cv::Point2f>& referencePoints,
                              const std::vector<cv::Point2f>& framePoints) const;
    std::optional<Detection> accept(std::size_t target, const Fit& fit, std::size_t matches,
                                    cv::Size frameSize, int minInliers) const;
    std::optional<Detection> fit(std::size_t target, const std::vector<cv::Point2f>& referencePoints,
                                 const std::vector<cv::Point2f>& framePoints, cv::Size frameSize,
                                 int minInliers) const;
    Candidate matchExhaustively(std::size_t target, const FeatureSet& frame) const;
    Candidate matchNear(std::size_t target, const FeatureSet& frame, const cv::Matx33d& homography) const;

    const TargetDatabase& database_;
    DetectorConfig config_;
    // The features described at their own size and those described enlarged (see
    // `isFinerFeature`), each matched only by frame features of the same kind.
    struct KindIndex {
        DescriptorIndex index;
        std::vector<std::pair<std::size_t, int>> owner;  // target and keypoint of each indexed feature
    };
    KindIndex ownSize_, finer_;
    // Per target, its features' descriptors packed and their places, ready for the local match.
    std::vector<std::vector<PackedDescriptor>> packed_;
    std::vector<std::vector<cv::Point2f>> points_;
};

// Which candidates a frame verifies: at most `perFrame`, the most voted first, except that a target
// verified in the frame before (and not locked since, so it failed or was lost) waits behind the
// ones that were not. A print that keeps attracting votes for one target then cannot take the
// budget frame after frame, the unlocked targets take turns, and the search costs the same
// bounded amount however many targets wait and however long nothing is in view.
class SearchRotation {
  public:
    explicit SearchRotation(int perFrame = 4) : perFrame_(perFrame) {}

    // The candidates (ranked as `findCandidates` returns them) this frame verifies, in order.
    std::vector<const Candidate*> choose(const std::vector<Candidate>& candidates);
    void reset() { triedBefore_.clear(); }

  private:
    int perFrame_;
    std::vector<std::size_t> triedBefore_;  // targets verified in the previous frame
};

// Whether a homography's image of the target is a plausible view of a flat picture: convex, not
// mirrored, large enough, not stretched beyond what a tilted page shows, and near the frame.
bool plausibleTargetQuad(const Corners& corners, cv::Size frameSize, double minAreaPixels);

}  // namespace brindle::vision
