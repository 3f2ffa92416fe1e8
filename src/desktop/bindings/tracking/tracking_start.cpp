#include "desktop/bindings/tracking/tracking_start.hpp"

#include "desktop/bindings/tracking/content_database.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "desktop/bindings/tracking/desk_sequences.hpp"
#include "vision/image_folder_source.hpp"
#include "vision/video_capture_source.hpp"

namespace brindle::tracking {
namespace {

Result<std::unique_ptr<vision::CameraSource>> makeSource(const StartRequest& request) {
    const CameraOption& option = request.camera;
    switch (option.kind) {
        case CameraOption::Kind::Virtual: {
            DeskSequence sequence = DeskSequence::Tour;
            if (!deskSequenceFromName(option.sequence, sequence))
                return Error{"no virtual-desk sequence '" + option.sequence + "'"};
            // Only the virtual desk needs the pictures themselves: it draws them, and reads them
            // while it runs, so its first frames come at once.
            auto pictures = DeskPictures::start(request.streamingAssets, deskSequencePictures(sequence));
            if (!pictures) return pictures.error();
            std::shared_ptr<const DeskPictures> shared = std::move(pictures).value();
            auto desk = makeDeskSequence(sequence, shared->targets(), request.virtualFrameSize);
            if (!desk) return desk.error();
            for (const vision::PrintedTarget& target : desk.value().targets)
                desk.value().picturesReady.push_back(shared->readyOf(target.rgb));
            return std::unique_ptr<vision::CameraSource>(
                std::make_unique<LoopingDesk>(std::move(desk).value(), std::move(shared)));
        }
        case CameraOption::Kind::Device:
            return std::unique_ptr<vision::CameraSource>(std::make_unique<vision::VideoCaptureSource>(
                vision::VideoCaptureSource::device(option.deviceIndex)));
        case CameraOption::Kind::File:
            // Checked here, so a mistyped path gets a plain message instead of a video backend's.
            if (std::error_code ec; !std::filesystem::is_regular_file(option.path, ec))
                return Error{"no video file '" + option.path + "'"};
            return std::unique_ptr<vision::CameraSource>(
                std::make_unique<vision::VideoCaptureSource>(vision::VideoCaptureSource::file(option.path)));
        case CameraOption::Kind::Folder:
            return std::unique_ptr<vision::CameraSource>(
                std::make_unique<vision::ImageFolderSource>(option.path));
    }
    return Error{"unknown camera kind"};
}

// The frame feed opens its source; a prepared camera is open already, and opening a device or a
// desk twice would cost its start again.
class OpenedSource final : public vision::CameraSource {
  public:
    explicit OpenedSource(std::unique_ptr<vision::CameraSource> source) : source_(std::move(source)) {}
    Status<> open() override { return {}; }
    cv::Size frameSize() const override { return source_->frameSize(); }
    vision::CameraIntrinsics intrinsics() const override { return source_->intrinsics(); }
    bool nextFrame(vision::CameraFrame& frame) override { return source_->nextFrame(frame); }
    std::string description() const override { return source_->description(); }

  private:
    std::unique_ptr<vision::CameraSource> source_;
};

}  // namespace

Result<PreparedCamera> prepareCamera(const StartRequest& request) {
    auto loaded = loadContentDatabase(request.streamingAssets);
    if (!loaded) return loaded.error();
    PreparedCamera prepared;
    prepared.database = std::move(loaded.value().database);
    prepared.warnings = std::move(loaded.value().notes);
    // Content is rated when it is built; here a weak picture only costs its own tracking quality,
    // so it stays in the database with a warning instead of stopping every other target.
    for (std::size_t i = 0; i < prepared.database->size(); ++i) {
        const vision::TargetModel& model = prepared.database->target(i);
        if (!model.rating.passes)
            prepared.warnings.push_back("target '" + model.name +
                                        "' may track poorly: " + model.rating.reason);
    }

    auto source = makeSource(request);
    if (!source) return source.error();
    const std::string description = source.value()->description();
    if (Status<> opened = source.value()->open(); !opened)
        return Error{description + " did not open: " + opened.error().message};
    prepared.source = std::make_unique<OpenedSource>(std::move(source).value());
    return prepared;
}

Result<StartedTracking> startPreparedTracking(PreparedCamera prepared, bool lockstep) {
    StartedTracking started;
    started.database = prepared.database;
    started.warnings = std::move(prepared.warnings);
    const std::string description = prepared.source->description();
    auto feed = startFrameFeed(std::move(prepared.source), std::move(prepared.database), lockstep);
    if (!feed) return Error{description + " did not start: " + feed.error().message};
    started.feed = std::move(feed).value();
    return started;
}

Result<StartedTracking> startTrackingWork(const StartRequest& request) {
    auto prepared = prepareCamera(request);
    if (!prepared) return prepared.error();
    return startPreparedTracking(std::move(prepared).value(), request.lockstep);
}

}  // namespace brindle::tracking
