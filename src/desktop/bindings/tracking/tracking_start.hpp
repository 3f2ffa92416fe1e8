// Getting tracking going, away from the main thread, in two steps: prepareCamera() reads the
// target database from the file the content build wrote (or builds it again from the pictures when
// that file is missing or stale, see content_database.hpp) and makes and opens the camera source
// from the option, without tracking anything; startPreparedTracking() then starts the frame feed
// (the tracker) on that open camera. A scene that is about to show the camera opens it with the
// first step while the scene still loads. Nothing here touches the engine, so it may run on a
// worker thread; warnings come back as text for the main thread to log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/bindings/tracking/camera_option.hpp"
#include "desktop/bindings/tracking/frame_feed.hpp"

namespace brindle::tracking {

struct StartRequest {
    CameraOption camera;
    std::filesystem::path streamingAssets;
    cv::Size virtualFrameSize{640, 480};
    bool lockstep = false;
};

// An open camera and the database its frames will be tracked against; no frame read yet.
struct PreparedCamera {
    std::shared_ptr<const vision::TargetDatabase> database;
    std::unique_ptr<vision::CameraSource> source;  // opened
    std::vector<std::string> warnings;
};

struct StartedTracking {
    std::shared_ptr<const vision::TargetDatabase> database;
    std::unique_ptr<FrameFeed> feed;
    std::vector<std::string> warnings;
};

Result<PreparedCamera> prepareCamera(const StartRequest& request);
Result<StartedTracking> startPreparedTracking(PreparedCamera prepared, bool lockstep);
// Both steps at once.
Result<StartedTracking> startTrackingWork(const StartRequest& request);

}  // namespace brindle::tracking
