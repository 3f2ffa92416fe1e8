/*
 * Runs one capture, track and publish loop on a worker thread and hands its newest result to
 * another thread through a single mutex-guarded slot. Each pass reads a frame, optionally waits
 * until it is due, tracks it and replaces whatever the slot holds. Atomic flags carry the stop
 * request in and the end of the loop out.
 */
#include "vision/tracker_thread.hpp"

#include <chrono>
#include <utility>

#include "base/log.hpp"

namespace brindle::vision {

TrackerThread::TrackerThread(std::unique_ptr<CameraSource> source,
                             std::shared_ptr<const TargetDatabase> database, TrackerThreadConfig config)
    : source_(std::move(source)), database_(std::move(database)), config_(std::move(config)) {}

TrackerThread::~TrackerThread() {
    stop();
}

Status<> TrackerThread::start() {
    // A worker that ended by itself stays joinable until stop() joins it, so a restart needs
    // stop() first.
    if (worker_.joinable()) return Error{"tracker thread already running"};
    if (Status<> opened = source_->open(); !opened) return opened;
    stopRequested_ = false;
    finished_ = false;
    worker_ = std::thread([this] { run(); });
    return {};
}

void TrackerThread::stop() {
    // The flag is checked between frames, so the join waits for the current read, pacing sleep and
    // tracking to end.
    stopRequested_ = true;
    if (worker_.joinable()) worker_.join();
}

std::optional<TrackerSnapshot> TrackerThread::takeLatest() {
    std::shared_ptr<TrackerSnapshot> newest;
    {
        std::lock_guard lock(latestMutex_);
        // Moving the pointer out empties the slot, so a second call before the next frame yields
        // nothing.
        newest = std::move(latest_);
    }
    if (!newest) return std::nullopt;
    return std::move(*newest);
}

void TrackerThread::run() {
    Tracker tracker(database_, source_->intrinsics(), config_.tracker);
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> wallStart;
    double firstTimestamp = 0.0;
    CameraFrame frame;
    while (!stopRequested_) {
        if (!source_->nextFrame(frame)) {
            logInfo("vision: " + source_->description() + " has no more frames; tracker thread stops");
            break;
        }
        if (config_.paceToTimestamps) {
            if (!wallStart) {
                wallStart = Clock::now();
                firstTimestamp = frame.timestampSeconds;
            }
            const auto due =
                *wallStart + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(frame.timestampSeconds - firstTimestamp));
            // Due times count from the first frame, so tracking time does not add up: timestamps
            // 10.0 and 10.5 play 0.5 s apart. A late frame is not delayed further.
            std::this_thread::sleep_until(due);
        }
        auto snapshot = std::make_shared<TrackerSnapshot>();
        snapshot->targets = tracker.process(frame.rgb, frame.timestampSeconds);
        snapshot->timings = tracker.lastTimings();
        snapshot->timestampSeconds = frame.timestampSeconds;
        snapshot->frameIndex = frame.index;
        // Hand the image over and let the source allocate a fresh one for the next frame.
        snapshot->rgb = std::exchange(frame.rgb, cv::Mat());
        {
            std::lock_guard lock(latestMutex_);
            latest_ = std::move(snapshot);
        }
        ++framesProcessed_;
    }
    finished_ = true;
}

}  // namespace brindle::vision
