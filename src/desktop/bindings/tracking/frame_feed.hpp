// Frame feeds: camera frames with the tracker's verdict on them, handed to the main thread.
//
// The threaded feed runs the source and the tracker on a TrackerThread: poll() never waits and
// returns the newest frame, or nothing when none came since the last poll (the application's way).
// The lockstep feed hands over and tracks one camera frame once the engine's clock has reached its
// timestamp: every run sees the same frames at the same scene times (tests and scripted runs on
// the virtual desk). The source is read a frame or two ahead on a thread of its own; the tracker
// runs on the calling thread, which waits when the frame due is not made yet.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vision/camera_source.hpp"
#include "vision/target_database.hpp"
#include "vision/tracker.hpp"

namespace brindle::tracking {

struct FeedFrame {
    cv::Mat rgb;
    std::int64_t index = 0;
    double timestampSeconds = 0.0;
    std::vector<vision::TargetState> targets;  // database order
    std::vector<vision::TargetTruth> truth;    // lockstep virtual desk only
};

class FrameFeed {
  public:
    virtual ~FrameFeed() = default;
    virtual std::optional<FeedFrame> poll() = 0;
    // The source has ended or failed; no frame will come.
    virtual bool finished() const = 0;
    virtual vision::CameraIntrinsics intrinsics() const = 0;
    virtual cv::Size frameSize() const = 0;
};

// The tracker as the session runs it. Its corner filter is lighter than the vision library's
// default (a minimum cut-off of 4 Hz and a speed coefficient of 2 instead of 2 Hz and 1): on the
// virtual desk that put the drawn character nearer its card on held, slow and fast sequences
// alike, with no added latency (bench/ar_view --smoothing).
vision::TrackerConfig sessionTrackerConfig();

// Opens the source and starts feeding; the error says why the source did not open.
Result<std::unique_ptr<FrameFeed>> startFrameFeed(std::unique_ptr<vision::CameraSource> source,
                                                  std::shared_ptr<const vision::TargetDatabase> database,
                                                  bool lockstep);

}  // namespace brindle::tracking
