// The planar target tracker: finds printed targets of a database in camera frames and follows
// them from frame to frame.
//
// Per frame, in this order:
//   0. the frame is turned grey and halved into a pyramid that every step below shares;
//   1. every target that is locked is aligned to the new frame against its own picture, starting
//      from a constant-velocity prediction and smeared the way the camera's motion smears the
//      frame (see template_refiner.hpp and exposure_estimator.hpp); a target that cannot be aligned
//      loses its lock;
//   2. the rest of the frame (locked targets masked out) is searched, on a pyramid level no larger
//      than `searchLongSide`: its features are matched against the whole database at once and at
//      most `maxVerificationsPerFrame` candidates are verified, taking turns (see SearchRotation in
//      target_detector.hpp), so the cost stays bounded however many targets there are; a verified
//      candidate is taken on only once its picture lines up with the frame at the finest level;
//   3. found/lost is decided with hysteresis (a target stays found through a brief loss of lock),
//      the corners are smoothed with a One-Euro filter and the pose is solved from them.
// In naive mode the same detector runs on the whole frame every frame, with no tracking, no
// smoothing and no hysteresis; it exists to show what tracking buys.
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

struct TrackerConfig {
    TrackerMode mode = TrackerMode::Tracking;
    FrameFeatureConfig features;
    DetectorConfig detector;
    RefinerConfig refiner;
    ExposureConfig exposure;
    OneEuroConfig smoothing;
    PresenceConfig presence;
    int maxVerificationsPerFrame = 6;
    int maskMarginPixels = 8;  // around locked targets, kept out of the search
    int searchLongSide = 800;  // larger frames are searched on a halved copy (or smaller)
};

struct TargetState {
    std::string name;
    bool tracked = false;        // found, with hysteresis: what the application shows content for
    bool seenThisFrame = false;  // the image confirmed the target in this very frame
    Corners corners{};           // frame pixels, smoothed; the last known ones while coasting
    bool hasPose = false;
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
        bool locked = false;
        cv::Matx33d homography;             // where the target was last seen
        std::optional<cv::Matx33d> before;  // one frame before that, when it was seen then too
        Corners rawCorners{};               // of `homography`
        std::int64_t lastSeenFrame = -2;
        TargetPresence presence;
        CornerFilter filter;
    };

    void trackLocked(std::vector<bool>& seen);
    void search(std::vector<bool>& seen);
    int searchLevel(cv::Size frameSize) const;
    void lock(std::size_t target, const cv::Matx33d& homography);
    void publish(const std::vector<bool>& seen, double timeSeconds);

    std::shared_ptr<const TargetDatabase> database_;
    CameraIntrinsics intrinsics_;
    TrackerConfig config_;
    FrameFeatureExtractor extractor_;
    TargetDetector detector_;
    SearchRotation rotation_;
    TemplateRefiner refiner_;
    ExposureEstimator exposure_;
    FramePyramid pyramid_;
    std::vector<Track> tracks_;
    std::vector<TargetState> states_;
    TrackerTimings timings_;
    std::int64_t frameNumber_ = 0;
    cv::Size refusedSize_;  // of the last frame refused as too small, logged once
};

}  // namespace brindle::vision
