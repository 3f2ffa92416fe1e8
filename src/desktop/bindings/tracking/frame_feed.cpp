#include "desktop/bindings/tracking/frame_feed.hpp"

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

class LockstepFeed final : public FrameFeed {
  public:
    LockstepFeed(std::unique_ptr<vision::CameraSource> source,
                 std::shared_ptr<const vision::TargetDatabase> db)
        : source_(std::move(source)), database_(std::move(db)) {}

    Status<> start() {
        if (Status<> opened = source_->open(); !opened) return opened;
        tracker_ =
            std::make_unique<vision::Tracker>(database_, source_->intrinsics(), sessionTrackerConfig());
        return {};
    }
    std::optional<FeedFrame> poll() override {
        if (finished_) return std::nullopt;
        // The camera keeps its own frame rate on the engine's clock: a frame is taken once scene
        // time has reached its timestamp, so a script sees the desk move at its real pace.
        const double now = Time::unscaledTime();
        if (origin_ < 0) origin_ = now;
        if (!pending_) {
            vision::CameraFrame frame;
            if (!source_->nextFrame(frame)) {
                finished_ = true;
                return std::nullopt;
            }
            pending_ = std::move(frame);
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
    vision::CameraIntrinsics intrinsics() const override { return source_->intrinsics(); }
    cv::Size frameSize() const override { return source_->frameSize(); }

  private:
    std::unique_ptr<vision::CameraSource> source_;
    std::shared_ptr<const vision::TargetDatabase> database_;
    std::unique_ptr<vision::Tracker> tracker_;
    std::optional<vision::CameraFrame> pending_;
    double origin_ = -1;
    bool finished_ = false;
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
