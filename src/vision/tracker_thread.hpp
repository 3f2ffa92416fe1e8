// Runs a camera source and a tracker on a thread of their own.
//
// The worker reads a frame, tracks it and publishes a snapshot (the camera image, its timestamp and
// every target's state). The main thread calls `takeLatest()` once per rendered frame: it never
// waits for the worker (the exchange is a pointer swap under a mutex held for a few instructions)
// and gets the newest snapshot, or nothing when no new frame has come since its last call. Frames
// the main thread did not take are dropped, never queued.
//
// Use: construct with an unopened source, `start()`, call `takeLatest()` per frame, `stop()` (or
// destroy). A source that ends or fails stops the worker; `finished()` then turns true.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "vision/camera_source.hpp"
#include "vision/tracker.hpp"

namespace brindle::vision {

struct TrackerSnapshot {
    cv::Mat rgb;  // owned by the snapshot; the worker never writes into it again
    double timestampSeconds = 0.0;
    std::int64_t frameIndex = 0;
    std::vector<TargetState> targets;
    TrackerTimings timings;
};

struct TrackerThreadConfig {
    TrackerConfig tracker;
    // Synthetic and recorded sources run as fast as the worker can; pacing plays them at the speed
    // of their timestamps, as a camera would deliver them.
    bool paceToTimestamps = true;
};

class TrackerThread {
  public:
    TrackerThread(std::unique_ptr<CameraSource> source, std::shared_ptr<const TargetDatabase> database,
                  TrackerThreadConfig config = {});
    ~TrackerThread();
    TrackerThread(const TrackerThread&) = delete;
    TrackerThread& operator=(const TrackerThread&) = delete;

    // Opens the source and starts the worker.
    Status<> start();
    void stop();

    std::optional<TrackerSnapshot> takeLatest();
    bool finished() const { return finished_.load(); }
    std::int64_t framesProcessed() const { return framesProcessed_.load(); }
    CameraIntrinsics intrinsics() const { return source_->intrinsics(); }
    cv::Size frameSize() const { return source_->frameSize(); }

  private:
    void run();

    std::unique_ptr<CameraSource> source_;
    std::shared_ptr<const TargetDatabase> database_;
    TrackerThreadConfig config_;
    std::thread worker_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::int64_t> framesProcessed_{0};
    std::mutex latestMutex_;
    std::shared_ptr<TrackerSnapshot> latest_;
};

}  // namespace brindle::vision
