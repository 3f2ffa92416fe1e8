// The tracking session: the engine side of the vision library. It owns the camera source, the
// target database and the tracker, and each frame (in the engine's Events phase, before `start` and
// `update`) brings the scene up to date with the newest camera frame:
//
//   - the AR camera (the main camera, or the one named in the options) gets the projection of the
//     camera's intrinsics and the frame, cropped to its viewport (camera_framing.hpp), with its own
//     near and far planes, so 3D content stands exactly on the paper;
//   - the camera picture goes into one render texture framed exactly as the AR camera's view is
//     (camera_texture.hpp), turned as the scene's CameraRegionCapture says when its textures were
//     last built; it is handed to that capture (its background material's "_MainTex"), to every
//     CameraImageRenderer of the scene, and to the options' onCameraTexture callback whenever the
//     texture object or the AR camera changes;
//   - every ImageTargetBehaviour of the scene (inactive ones too) whose databaseName() names a
//     target of the database (content_targets.hpp: "Card_<Name>", "Page_<Name>") gets its aspect
//     ratio (width / height), is placed where the tracker sees the picture (while tracked:
//     target_placement.hpp, vision_pose.hpp), and then gets setTracked() with the tracker's found
//     state, which carries the vision library's hysteresis. Found and lost are passed on when the
//     tracker's verdict changes (and once for a target the session has not seen before), so a
//     scripted report in between stands until the tracker changes its mind. A found target's
//     content is drawn only by the drawing rule (drawing_rule.hpp): at the pose of this frame's
//     picture, or at a predicted one for at most 3 frames; it is not moved to a pose it is not
//     drawn at.
//
// The picture and the poses shown in an engine frame are those of one camera frame: the tracker
// hands over each picture together with its verdict, and the session shows both in the same
// Events phase, so a character and its card are never a camera frame apart. drawnFrame() tells
// which camera frame that was, for the picture and for each target's placement.
//
// Start-up (reading the database, opening the camera) runs on a worker thread unless `lockstep`
// is set; until it is done the scene is left alone. A camera opened ahead of the session
// (prepareCamera, tracking_start.hpp) is handed over as the future of that work. A bad camera option, missing
// content or a camera that does not open is logged and leaves the session Failed: the application
// runs on without tracking. The vision library logs into the one log, from the tracker thread too.
//
//   tracking::TrackingOptions options;
//   options.camera = "virtual";                      // from --camera
//   options.streamingAssets = dataPath / "StreamingAssets";
//   auto session = tracking::startTracking(engine, std::move(options));
//   ...                                              // engine.step() as usual; destroy before the engine
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/result.hpp"
#include "desktop/bindings/tracking/camera_texture.hpp"
#include "desktop/bindings/tracking/drawing_rule.hpp"
#include "desktop/bindings/tracking/tracking_start.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"

namespace brindle::tracking {

struct TrackingOptions {
    std::string camera = "virtual";         // camera_option.hpp
    std::filesystem::path streamingAssets;  // holds content.json, cards/ and pages/
    std::string arCamera;                   // object name or path of the AR camera; empty: the main camera
    int virtualWidth = 640;                 // frame size of the virtual desk
    int virtualHeight = 480;
    bool lockstep = false;  // frame_feed.hpp: one camera frame per engine frame, on the main thread
    // Called with the AR camera and the camera texture when either changes (a renderer's background).
    std::function<void(Camera&, const std::shared_ptr<RenderTexture>&)> onCameraTexture;
};

// The camera frames behind what the scene shows: the picture in the camera texture and each
// database target's placement (-1: none yet; a placement stays until the next one).
struct DrawnFrame {
    std::int64_t picture = -1;
    std::vector<std::int64_t> placement;  // database order
    std::vector<bool> drawn;              // database order: the drawing rule's verdict
};

class TrackingSession {
  public:
    enum class State { Starting, Running, Finished, Failed };

    TrackingSession(Engine& engine, TrackingOptions options);
    // On a camera being opened already (options.camera only names it in messages).
    TrackingSession(Engine& engine, TrackingOptions options, std::future<Result<PreparedCamera>> prepared);
    ~TrackingSession();
    TrackingSession(const TrackingSession&) = delete;
    TrackingSession& operator=(const TrackingSession&) = delete;

    State state() const { return state_; }
    const std::string& error() const { return error_; }

    // The newest frame applied to the scene (index -1 before the first).
    std::int64_t frameIndex() const { return frameIndex_; }
    const std::vector<vision::TargetState>& targets() const { return targets_; }
    const std::vector<vision::TargetTruth>& groundTruth() const { return truth_; }
    const CameraFraming& framing() const { return texture_.framing(); }
    std::shared_ptr<RenderTexture> cameraTexture() const { return texture_.texture(); }
    const DrawnFrame& drawnFrame() const { return drawn_; }

  private:
    void onFrame();
    void finishStart(Result<PreparedCamera> prepared);
    void apply(FeedFrame& frame);
    bool showPicture(FeedFrame& frame, Camera* camera);
    void updateTargets(const FeedFrame& frame, Camera* camera);
    Camera* arCamera() const;

    TrackingOptions options_;
    HookSubscription hook_;
    State state_ = State::Starting;
    std::string error_;
    std::future<Result<PreparedCamera>> starting_;
    StartedTracking tracking_;
    std::unordered_map<std::string, std::size_t> targetIndex_;  // database name -> database order

    CameraTexture texture_;
    CameraOrientation orientation_;
    ObjectId captureId_;
    ObjectId handedCameraId_;
    std::shared_ptr<RenderTexture> handedTexture_;
    std::vector<bool> wasTracked_;
    std::vector<DrawingRule> rules_;  // database order
    DrawnFrame drawn_;
    std::unordered_set<std::uint64_t> knownTargets_;
    std::set<std::string> unknownNamesLogged_;

    std::int64_t frameIndex_ = -1;
    std::vector<vision::TargetState> targets_;
    std::vector<vision::TargetTruth> truth_;
};

std::unique_ptr<TrackingSession> startTracking(Engine& engine, TrackingOptions options);

}  // namespace brindle::tracking
