// The camera as the scenes need it: open only while a scene that has image targets is loaded,
// and open before that scene has finished loading, so its first picture is there at once.
//
// When a scene load is asked for (a press of Play in the chooser) and that scene's file has image
// targets, the camera opens on a worker thread while the scene loads, without tracking anything;
// once the scene is loaded, the tracking session (tracking_session.hpp) takes that open camera and
// starts tracking. A scene without targets closes the camera and stops the tracker, so the
// chooser costs no camera work; a load from one scene with targets to another keeps both running.
// Lockstep runs (scripted, one camera frame per engine frame) open the camera when the scene has
// loaded, on the main thread, so every run sees the same frames.
//
// status() says what the player tells about the camera over a scene with targets
// (camera_status.hpp); quiet in scenes without targets. The first picture after a scene loads is
// logged with the scene time and the wall time it took.
//
//   tracking::SceneCamera camera(engine, {.tracking = options, .sceneHasTargets = ...});
//   ...                        // engine.step() as usual; destroy before the engine
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "desktop/bindings/tracking/camera_status.hpp"
#include "desktop/bindings/tracking/tracking_session.hpp"

namespace brindle::tracking {

struct SceneCameraOptions {
    TrackingOptions tracking;  // camera "none": scenes with targets get no camera
    // Whether the scene of this name has image targets, asked before it loads.
    std::function<bool(const std::string& scene)> sceneHasTargets;
    // Say so over a scene with targets when there is no camera (the camera was "none" on purpose;
    // scripted runs find their targets without one and say nothing).
    bool reportNoCamera = false;
};

class SceneCamera {
  public:
    SceneCamera(Engine& engine, SceneCameraOptions options);
    ~SceneCamera();
    SceneCamera(const SceneCamera&) = delete;
    SceneCamera& operator=(const SceneCamera&) = delete;

    // Opens the camera ahead of a load of that scene when it has targets (done by itself for loads
    // asked for in a frame; the application asks it for its first scene).
    void openFor(const std::string& scene);
    // The session of the scene loaded now; null in a scene without targets or without a camera.
    TrackingSession* session() const { return session_.get(); }
    // The camera is being opened for a scene that is still loading.
    bool opening() const { return prepared_.valid(); }
    CameraStatus status() const { return status_; }

  private:
    void onRender();
    void onSceneChange();
    void onFrame();
    void dropFinishedOpenings();
    StartRequest request() const;

    Engine& engine_;
    SceneCameraOptions options_;
    HookSubscription eventsHook_;
    HookSubscription renderHook_;
    HookSubscription endHook_;
    int seenLoads_ = -1;
    bool sceneHasTargets_ = false;
    TargetKind kind_ = TargetKind::Cards;
    std::future<Result<PreparedCamera>> prepared_;
    std::string preparedFor_;
    // Openings for a scene that was left before they finished: kept until they end, so that
    // leaving never waits for a camera to open.
    std::vector<std::future<Result<PreparedCamera>>> abandoned_;
    std::unique_ptr<TrackingSession> session_;
    CameraStatusClock clock_;
    CameraStatus status_ = CameraStatus::Quiet;
    bool firstPictureLogged_ = false;
    double loadedSceneTime_ = 0.0;
    std::chrono::steady_clock::time_point loadedWallTime_;
};

}  // namespace brindle::tracking
