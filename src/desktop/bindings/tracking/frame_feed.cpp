#include "desktop/bindings/tracking/frame_feed.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/time.hpp"

#include "vision/tracker_thread.hpp"

namespace brindle::tracking {
namespace {

class ThreadedFeed final : public FrameFeed {
  public:
    ThreadedFeed(std::unique_ptr<vision::CameraSource> source,
                 std::shared_ptr<const vision::TargetDatabase> db)
        : thread_(std::move(source), std::move(db), vision::TrackerThreadConfig{sessionTrackerConfig()}) {}

    Status<> start() { return thread_.start(); }
    std::optional<FeedFrame> poll() override {
        std::optional<vision::TrackerSnapshot> snapshot = thread_.takeLatest();
        if (!snapshot) return std::nullopt;
        return FeedFrame{std::move(snapshot->rgb),
                         snapshot->frameIndex,
                         snapshot->timestampSeconds,
                         std::move(snapshot->targets),
                         {}};
    }
    bool finished() const override { return thread_.finished(); }
    vision::CameraIntrinsics intrinsics() const override { return thread_.intrinsics(); }
    cv::Size frameSize() const override { return thread_.frameSize(); }

  private:
    vision::TrackerThread thread_;
};

// Reads the source on a thread of its own, up to kAhead frames before they are asked for, as a
// camera delivers frames while the player draws: a virtual desk's frame costs about what the rest
// of a player's frame does, so on two cores the two overlap. The frames and their order are the
// source's own; only when they are made moves.
class FramesAhead {
  public:
    explicit FramesAhead(vision::CameraSource& source) : worker_([this, &source] { read(source); }) {}
    ~FramesAhead() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    FramesAhead(const FramesAhead&) = delete;
    FramesAhead& operator=(const FramesAhead&) = delete;

    // The next frame, waiting for it if need be; nothing once the source has ended.
    std::optional<vision::CameraFrame> next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !frames_.empty() || ended_; });
        if (frames_.empty()) return std::nullopt;
        std::optional<vision::CameraFrame> frame = std::move(frames_.front());
        frames_.pop_front();
        changed_.notify_all();
        return frame;
    }

  private:
    static constexpr std::size_t kAhead = 2;

    void read(vision::CameraSource& source) {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return frames_.size() < kAhead || stop_; });
                if (stop_) return;
            }
            vision::CameraFrame frame;
            const bool got = source.nextFrame(frame);
            std::lock_guard lock(mutex_);
            if (got) frames_.push_back(std::move(frame));
            ended_ = !got;
            changed_.notify_all();
            if (!got) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<vision::CameraFrame> frames_;
    bool stop_ = false;
    bool ended_ = false;
    std::thread worker_;  // last: it starts once the rest is there
};

class LockstepFeed final : public FrameFeed {
  public:
    LockstepFeed(std::unique_ptr<vision::CameraSource> source,
                 std::shared_ptr<const vision::TargetDatabase> db)
        : source_(std::move(source)), database_(std::move(db)) {}

    Status<> start() {
        if (Status<> opened = source_->open(); !opened) return opened;
        intrinsics_ = source_->intrinsics();
        frameSize_ = source_->frameSize();
        tracker_ = std::make_unique<vision::Tracker>(database_, intrinsics_, sessionTrackerConfig());
        ahead_ = std::make_unique<FramesAhead>(*source_);
        return {};
    }
    std::optional<FeedFrame> poll() override {
        if (finished_) return std::nullopt;
        // The camera keeps its own frame rate on the engine's clock: a frame is taken once scene
        // time has reached its timestamp, so a script sees the desk move at its real pace.
        const double now = Time::unscaledTime();
        if (origin_ < 0) origin_ = now;
        if (!pending_) {
            pending_ = ahead_->next();
            if (!pending_) {
                finished_ = true;
                return std::nullopt;
            }
        }
        if (pending_->timestampSeconds > now - origin_ + 1e-9) return std::nullopt;
        FeedFrame out{std::move(pending_->rgb),
                      pending_->index,
                      pending_->timestampSeconds,
                      {},
                      std::move(pending_->truth)};
        pending_.reset();
        out.targets = tracker_->process(out.rgb, out.timestampSeconds);
        return out;
    }
    bool finished() const override { return finished_; }
    vision::CameraIntrinsics intrinsics() const override { return intrinsics_; }
    cv::Size frameSize() const override { return frameSize_; }

  private:
    std::unique_ptr<vision::CameraSource> source_;
    std::shared_ptr<const vision::TargetDatabase> database_;
    vision::CameraIntrinsics intrinsics_;
    cv::Size frameSize_;
    std::unique_ptr<vision::Tracker> tracker_;
    std::optional<vision::CameraFrame> pending_;
    double origin_ = -1;
    bool finished_ = false;
    std::unique_ptr<FramesAhead> ahead_;  // last: its thread stops before the source goes
};

template <class Feed>
Result<std::unique_ptr<FrameFeed>> started(std::unique_ptr<Feed> feed) {
    if (Status<> s = feed->start(); !s) return s.error();
    return std::unique_ptr<FrameFeed>(std::move(feed));
}

}  // namespace

vision::TrackerConfig sessionTrackerConfig() {
    vision::TrackerConfig config;
    config.smoothing.minCutoffHz = 4.0;
    config.smoothing.speedCoefficient = 2.0;
    return config;
}

Result<std::unique_ptr<FrameFeed>> startFrameFeed(std::unique_ptr<vision::CameraSource> source,
                                                  std::shared_ptr<const vision::TargetDatabase> database,
                                                  bool lockstep) {
    if (lockstep) return started(std::make_unique<LockstepFeed>(std::move(source), std::move(database)));
    return started(std::make_unique<ThreadedFeed>(std::move(source), std::move(database)));
}

}  // namespace brindle::tracking
