/*
 * Ties the camera's life to scene loads through three engine hooks. The Events and FrameEnd hooks
 * notice a new scene and keep, start or close the session; the Render hook begins early openings
 * and works out the status. An early opening is held as a future in prepared_, which the next
 * scene change moves into a new session or, if the scene has no targets, into abandoned_ until it
 * is done.
 */
#include "desktop/bindings/tracking/scene_camera.hpp"

#include <algorithm>
#include <cstdio>

#include "base/log.hpp"
#include "platform/image_target.hpp"
#include "platform/scene.hpp"
#include "platform/time.hpp"

namespace brindle::tracking {
namespace {

CameraState stateOf(TrackingSession::State state) {
    switch (state) {
        case TrackingSession::State::Starting:
            return CameraState::Starting;
        case TrackingSession::State::Running:
            return CameraState::Running;
        case TrackingSession::State::Finished:
            return CameraState::Ended;
        case TrackingSession::State::Failed:
            break;
    }
    return CameraState::Failed;
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

}  // namespace

SceneCamera::SceneCamera(Engine& engine, SceneCameraOptions options)
    : engine_(engine), options_(std::move(options)) {
    eventsHook_ = engine.addHook(FramePhase::Events, [this] { onSceneChange(); });
    renderHook_ = engine.addHook(FramePhase::Render, [this] { onRender(); });
    endHook_ = engine.addHook(FramePhase::FrameEnd, [this] { onSceneChange(); });
}

// The hooks go before the session because their callbacks use it.
SceneCamera::~SceneCamera() {
    eventsHook_.reset();
    renderHook_.reset();
    endHook_.reset();
    session_.reset();
    // The openings still under way end here: their futures wait for them.
}

StartRequest SceneCamera::request() const {
    const TrackingOptions& o = options_.tracking;
    auto option = parseCameraOption(o.camera);
    // The default option is only a fallback: openFor() has checked that the text parses before it
    // calls this.
    return {option ? option.value() : CameraOption{}, o.streamingAssets,
            cv::Size(o.virtualWidth, o.virtualHeight), o.lockstep};
}

void SceneCamera::onSceneChange() {
    const int loads = engine_.scenes().loadCount();
    // Two hooks call this each frame, and the count lets only the first call after a load act.
    // seenLoads_ starts at -1, so even a count of 0 is handled once.
    if (loads == seenLoads_) return;
    seenLoads_ = loads;
    const std::vector<ImageTargetBehaviour*> targets = findObjectsOfType<ImageTargetBehaviour>(true);
    sceneHasTargets_ = !targets.empty();
    // all_of is true for an empty list, hence the check before it. One target without the prefix
    // is enough to make the whole scene Cards.
    kind_ = sceneHasTargets_ && std::all_of(targets.begin(), targets.end(),
                                            [](const ImageTargetBehaviour* t) {
                                                return t->databaseName().starts_with("Page_");
                                            })
                ? TargetKind::Pages
                : TargetKind::Cards;
    clock_.restart();
    status_ = CameraStatus::Quiet;
    if (!sceneHasTargets_) {
        if (session_) logInfo("camera: closed, the scene has no image targets");
        session_.reset();
        // Destroying a std::async future blocks until its task ends, so it is moved aside instead.
        // The move also leaves prepared_ invalid, which lets openFor() start another opening.
        if (prepared_.valid()) abandoned_.push_back(std::move(prepared_));
        return;
    }
    // A session kept from the previous scene returns here, so its first-picture timing is not
    // restarted.
    if (session_ || options_.tracking.camera == "none") return;
    loadedSceneTime_ = Time::unscaledTime();
    loadedWallTime_ = std::chrono::steady_clock::now();
    firstPictureLogged_ = false;
    if (prepared_.valid())
        session_ = std::make_unique<TrackingSession>(engine_, options_.tracking, std::move(prepared_));
    else
        session_ = startTracking(engine_, options_.tracking);
}

void SceneCamera::dropFinishedOpenings() {
    // A zero wait only polls, so openings still under way stay in the list and the frame is not
    // held up.
    std::erase_if(abandoned_, [](const std::future<Result<PreparedCamera>>& opening) {
        return opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void SceneCamera::openFor(const std::string& scene) {
    // Lockstep runs keep to the main thread, and a camera already open serves the next scene as
    // it is.
    if (session_ || prepared_.valid() || options_.tracking.lockstep || options_.tracking.camera == "none" ||
        !parseCameraOption(options_.tracking.camera) || !options_.sceneHasTargets ||
        !options_.sceneHasTargets(scene))
        return;
    logInfo("camera: opening '" + options_.tracking.camera + "' for the scene '" + scene + "'");
    // The request is captured by value, so the worker does not touch this object. launch::async
    // forces a thread; a deferred task would not start by itself.
    prepared_ = std::async(std::launch::async, [r = request()] { return prepareCamera(r); });
}

void SceneCamera::onRender() {
    dropFinishedOpenings();
    // A load can stay pending over several frames; the prepared_ check in openFor() keeps this
    // from opening the camera again.
    if (const std::optional<std::string>& pending = engine_.scenes().pendingLoad()) openFor(*pending);

    if (!sceneHasTargets_) {
        status_ = CameraStatus::Quiet;
        return;
    }
    if (!session_) {
        status_ = options_.reportNoCamera ? CameraStatus::NoCamera : CameraStatus::Quiet;
        return;
    }
    if (!firstPictureLogged_ && session_->drawnFrame().picture >= 0) {
        firstPictureLogged_ = true;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - loadedWallTime_;
        logInfo("camera: first picture " + seconds(Time::unscaledTime() - loadedSceneTime_) +
                " of scene time, " + seconds(wall.count()) + " of wall time after the scene loaded");
    }
    const std::vector<vision::TargetState>& targets = session_->targets();
    const bool found =
        std::any_of(targets.begin(), targets.end(), [](const vision::TargetState& t) { return t.tracked; });
    status_ = clock_.advance(Time::unscaledDeltaTime(), stateOf(session_->state()), found, kind_);
}

}  // namespace brindle::tracking
