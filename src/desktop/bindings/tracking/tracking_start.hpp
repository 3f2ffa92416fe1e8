// Getting tracking going, away from the main thread: the target database is read from the file
// the content build wrote (or built again from the pictures when that file is missing or stale,
// see content_database.hpp), the camera source is made from the option and opened, and the frame
// feed starts. Nothing here touches the engine, so it may run on a worker thread; warnings come
// back as text for the main thread to log.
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

struct StartedTracking {
    std::shared_ptr<const vision::TargetDatabase> database;
    std::unique_ptr<FrameFeed> feed;
    std::vector<std::string> warnings;
};

Result<StartedTracking> startTrackingWork(const StartRequest& request);

}  // namespace brindle::tracking
