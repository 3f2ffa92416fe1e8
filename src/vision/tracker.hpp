// The planar target tracker: finds printed targets of a database in camera frames and follows
// them from frame to frame.
//
// Per frame, in this order:
//   0. the frame is turned grey and halved into a pyramid that every step below shares;
//   1. every target that is locked is aligned to the new frame against its own picture, starting
//      from a constant-velocity prediction and blurred the way the frame is: smeared along the
//      camera's motion and by the lens when it is out of focus (see template_refiner.hpp,
//      exposure_estimator.hpp and defocus_estimator.hpp); a target that cannot be aligned, or
//      whose alignment bends its shape away from what the motion model expects, loses its lock. A target that
//      lost its lock a frame or two ago is looked for the same way where its motion model puts it now, so it
//      comes back on the very copy it was locked on;
//   2. the rest of the frame (locked targets masked out) is searched, on a pyramid level no larger
//      than `searchLongSide`: its features are matched against the whole database at once and at
//      most `maxVerificationsPerFrame` candidates are verified, taking turns (see SearchRotation in
//      target_detector.hpp), so the cost stays bounded however many targets there are; a verified
//      candidate is taken on only once its picture lines up with the frame at the finest level
//      (when it does not, as for a card smeared sliding into view, the detection is kept a frame
//      or two, as is the place of a target lost the frame after it was first taken on: the next
//      detection of the target then tells how it moves, and its picture smeared that way must
//      line up instead, and fit the frame clearly better than sharp),
//      and, for a target still shown by prediction, only where the prediction puts it: a second
//      copy of a card on the table is taken on only after the first one was clearly lost, so
//      content never hops between copies;
//   3. each target's status is decided (see TargetStatus), found/lost is decided with hysteresis
//      (a target stays found through a brief loss of lock), the corners are smoothed with a
//      One-Euro filter and the pose is solved from them.
// In naive mode the same detector runs on the whole frame every frame, with no tracking, no
// prediction, no smoothing and no hysteresis; it exists to show what tracking buys.
//
// Not thread-safe: one thread calls `process` (see tracker_thread.hpp for running it on its own
// thread). `process` does not throw on bad frames; an empty or wrongly typed frame, or one smaller
// than kMinFrameSide (logged once per size), reports every target as not seen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/camera_model.hpp"
#include "vision/defocus_estimator.hpp"
#include "vision/exposure_estimator.hpp"
#include "vision/frame_pyramid.hpp"
#include "vision/one_euro_filter.hpp"
#include "vision/orb_features.hpp"
#include "vision/target_database.hpp"
#include "vision/target_detector.hpp"
#include "vision/target_presence.hpp"
#include "vision/template_refiner.hpp"

namespace brindle::vision {

enum class TrackerMode { Tracking, Naive };

// What the image says of a target in one frame; the AR view draws by it.
//   Found      the picture lined up with this very frame: corners and pose are measured.
//   Predicted  lock was lost at most `maxPredictedFrames` frames ago, after at least two sightings
//              in a row: corners and pose follow the target's motion before the loss (constant
//              velocity), so content moves on with the camera instead of standing where the card
//              was; nothing in this frame confirms them. A target taken on from a smeared
//              detection, its motion guessed from the detections, is predicted only once two
//              alignments in a row have measured that motion.
//   Lost       neither: no corners, no pose, nothing to draw.
enum class TargetStatus { Found, Predicted, Lost };

// "found", "predicted" or "lost".
const char* targetStatusName(TargetStatus status);

// Whether corners aligned to a frame keep the shape the motion model expected there, once the
// affine part of the difference is taken out. A camera moving between two frames shifts, turns,
// scales and shears the picture (a rolling shutter shears it), all of which an affine map follows
// however fast; a corner pulled off on its own (a fit to the few points a glare or a hand leaves)
// is what remains. The tolerance is 3 px, or 3 % of the quad's shortest side when that is more
// (a single corner then shows from about four times that).
bool agreesWithMotion(const Corners& expected, const Corners& aligned);

struct TrackerConfig {
    TrackerMode mode = TrackerMode::Tracking;
    FrameFeatureConfig features;
    DetectorConfig detector;
    RefinerConfig refiner;
    ExposureConfig exposure;
    DefocusConfig defocus;
    OneEuroConfig smoothing{.maxLag = 1.5};
    PresenceConfig presence;
    int maxVerificationsPerFrame = 6;
    int maxPredictedFrames = 3;  // frames a target is shown by prediction after losing its lock
    int maskMarginPixels = 8;    // around locked targets, kept out of the search
    int searchLongSide = 800;    // larger frames are searched on a halved copy (or smaller)
};

struct TargetState {
    std::string name;
    // Found, with hysteresis: the found and lost events, so a hand passing over a card does not
    // restart its content. It outlasts `status` by design; where to draw is `status`'s business.
    bool tracked = false;
    TargetStatus status = TargetStatus::Lost;
    bool seenThisFrame = false;    // status is Found
    Corners corners{};             // frame pixels, smoothed; all zero when Lost
    bool hasPose = false;          // never while Lost
    Pose pose;                     // target to camera
    double heightOverWidth = 0.0;  // aspect ratio of the printed picture
};

struct TrackerTimings {
    double totalMs = 0.0;
    double trackingMs = 0.0;
    double searchMs = 0.0;
    int locked = 0;    // targets aligned in this frame
    int verified = 0;  // candidates verified in this frame
};

class Tracker {
  public:
    Tracker(std::shared_ptr<const TargetDatabase> database, CameraIntrinsics intrinsics,
            const TrackerConfig& config = {});

    // Processes one RGB frame (CV_8UC3) taken at `timeSeconds`; returns one state per target, in
    // database order.
    const std::vector<TargetState>& process(const cv::Mat& rgb, double timeSeconds);
    const std::vector<TargetState>& states() const { return states_; }
    const TrackerTimings& lastTimings() const { return timings_; }
    const TargetDatabase& database() const { return *database_; }
    void reset();

  private:
    struct Track {
        bool locked = false;                // aligned in the previous frame
        cv::Matx33d homography;             // where the target was last seen
        std::optional<cv::Matx33d> before;  // one frame before that: seen then too, or predicted
        Corners rawCorners{};               // of `homography`
        std::optional<Corners> step;        // corner motion per frame when last seen, when known
        bool guessedStep = false;           // `step` comes from detections, not alignments
        // While not locked: the last detection whose picture did not line up (as when a card is
        // smeared sliding into view), or where the target was first taken on when it was lost the
        // frame after, and its frame.
        std::optional<Corners> glimpse;
        std::int64_t glimpseFrame = 0;
        std::int64_t lastSeenFrame = -2;
        bool shown = false;  // Found or Predicted in the last frame published
        TargetPresence presence;
        CornerFilter filter;
    };

    // Frames from the track's last sighting to the current frame.
    std::int64_t framesSinceSeen(const Track& track) const { return frameNumber_ - track.lastSeenFrame; }
    // Whether the track, not seen in the last frame, is still shown by its motion model and so
    // looked for at its prediction.
    bool following(const Track& track) const;
    // The track's corners `frames` frames after its last sighting.
    static Corners predictedCorners(const Track& track, std::int64_t frames);

    void trackLocked(std::vector<bool>& seen);
    void search(std::vector<bool>& seen);
    int searchLevel(cv::Size frameSize) const;
    // The target's motion per frame (of its centre) from its glimpse to a detection at `found`,
    // when the glimpse is recent and the two agree.
    std::optional<cv::Point2f> glimpsedMotion(const Track& track, const Corners& found) const;
    // The alignment of a detection smeared by `motion` a frame, when it holds and the frame
    // shows that smear.
    std::optional<Refinement> alignSmeared(const TargetModel& model, const cv::Matx33d& detected,
                                           const cv::Point2f& motion) const;
    // `glimpsed`: where the target was a frame earlier by the motion its detections showed, for a
    // track that does not know it from its own sightings.
    void lock(std::size_t target, const cv::Matx33d& homography,
              const std::optional<cv::Matx33d>& glimpsed = std::nullopt);
    void publish(const std::vector<bool>& seen, double timeSeconds);

    std::shared_ptr<const TargetDatabase> database_;
    CameraIntrinsics intrinsics_;
    TrackerConfig config_;
    FrameFeatureExtractor extractor_;
    TargetDetector detector_;
    SearchRotation rotation_;
    TemplateRefiner refiner_;
    ExposureEstimator exposure_;
    DefocusEstimator defocus_;
    FramePyramid pyramid_;
    std::vector<Track> tracks_;
    std::vector<TargetState> states_;
    TrackerTimings timings_;
    std::int64_t frameNumber_ = 0;
    cv::Size refusedSize_;  // of the last frame refused as too small, logged once
};

}  // namespace brindle::vision
