/*
 * Carries the tracker's results into the scene, one engine frame at a time. Both constructors hook
 * onFrame() into the Events phase; it completes start-up once the pending future is ready, then
 * takes at most one camera frame from the feed and applies it. The picture goes first, and targets
 * move only if it could be shown. The per-target vectors share the database's order and are sized
 * in finishStart(), so they may be indexed only once the session is Running.
 */
#include "desktop/bindings/tracking/tracking_session.hpp"

#include <algorithm>
#include <chrono>

#include "base/log.hpp"
#include "desktop/bindings/tracking/target_placement.hpp"
#include "desktop/bindings/tracking/vision_pose.hpp"
#include "platform/camera_image.hpp"
#include "platform/camera_region_capture.hpp"
#include "platform/game_object.hpp"
#include "platform/image_target.hpp"
#include "platform/scene.hpp"

namespace brindle::tracking {
namespace {

// Index in the high half, generation in the low half: index 2 with generation 5 gives 0x200000005.
// Ids that share an index but differ in generation therefore stay different targets.
std::uint64_t keyOf(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// Tracked without a pose counts as Lost, because there is no place to draw the content at.
Sighting sightingOf(const vision::TargetState& state) {
    if (!state.tracked || !state.hasPose) return Sighting::Lost;
    return state.seenThisFrame ? Sighting::Seen : Sighting::Predicted;
}

}  // namespace

TrackingSession::TrackingSession(Engine& engine, TrackingOptions options) : options_(std::move(options)) {
    hook_ = engine.addHook(FramePhase::Events, [this] { onFrame(); });

    auto option = parseCameraOption(options_.camera);
    if (!option) {
        // The hook stays subscribed, but onFrame() returns without touching the scene in this
        // state.
        state_ = State::Failed;
        error_ = option.error().message;
        logError("tracking: " + error_ + "; running without a camera");
        return;
    }
    StartRequest request{option.value(), options_.streamingAssets,
                         cv::Size(options_.virtualWidth, options_.virtualHeight), options_.lockstep};
    // In lockstep the camera opens inside the constructor, which returns with the session Running
    // or Failed. Otherwise the worker gets its own copy of the request and touches no member of
    // the session.
    if (options_.lockstep)
        finishStart(prepareCamera(request));
    else
        starting_ = std::async(std::launch::async, [request] { return prepareCamera(request); });
}

TrackingSession::TrackingSession(Engine& engine, TrackingOptions options,
                                 std::future<Result<PreparedCamera>> prepared)
    : options_(std::move(options)), starting_(std::move(prepared)) {
    hook_ = engine.addHook(FramePhase::Events, [this] { onFrame(); });
}

TrackingSession::~TrackingSession() {
    // The hook goes first, so onFrame() cannot run on a session being taken down. A start still
    // under way is waited for, not cancelled, so destruction can take as long as opening the
    // camera.
    hook_.reset();
    if (starting_.valid()) starting_.wait();
    tracking_.feed.reset();  // joins the tracker thread
}

void TrackingSession::finishStart(Result<PreparedCamera> prepared) {
    Result<StartedTracking> started =
        prepared ? startPreparedTracking(std::move(prepared).value(), options_.lockstep)
                 : Result<StartedTracking>(prepared.error());
    if (!started) {
        state_ = State::Failed;
        error_ = started.error().message;
        logError("tracking: camera '" + options_.camera + "': " + error_ + "; running without a camera");
        return;
    }
    tracking_ = std::move(started).value();
    for (const std::string& warning : tracking_.warnings) logWarning("tracking: " + warning);
    // Should two database entries share a name, the later one wins.
    for (std::size_t i = 0; i < tracking_.database->size(); ++i)
        targetIndex_[tracking_.database->target(i).name] = i;
    wasTracked_.assign(tracking_.database->size(), false);
    rules_.assign(tracking_.database->size(), DrawingRule{});
    drawn_.placement.assign(tracking_.database->size(), -1);
    drawn_.drawn.assign(tracking_.database->size(), false);
    state_ = State::Running;
    logInfo("tracking: camera '" + options_.camera + "' running with " +
            std::to_string(tracking_.database->size()) + " targets");
}

void TrackingSession::onFrame() {
    // The zero wait only asks whether the work is done, so an engine frame is not held up by a
    // slow camera. After get() the future is no longer valid, and a start that succeeds goes on to
    // poll in the same call.
    if (state_ == State::Starting && starting_.valid() &&
        starting_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        finishStart(starting_.get());
    if (state_ != State::Running) return;
    std::optional<FeedFrame> frame = tracking_.feed->poll();
    // finished() is asked only when poll() gave nothing, so a frame still waiting is applied
    // before the session ends.
    if (frame) {
        apply(*frame);
    } else if (tracking_.feed->finished()) {
        state_ = State::Finished;
        logInfo("tracking: camera '" + options_.camera + "' has no more frames");
    }
}

// Looked up again for each applied frame, so a camera from a newly loaded scene is picked up. A
// name that finds nothing gives null, with no fall back to the main camera; the picture is then
// still updated, but no target is placed.
Camera* TrackingSession::arCamera() const {
    if (options_.arCamera.empty()) return Camera::main();
    GameObject* object = GameObject::find(options_.arCamera);
    return object ? object->getComponent<Camera>() : nullptr;
}

void TrackingSession::apply(FeedFrame& frame) {
    Camera* camera = arCamera();
    // A picture that cannot be shown takes its poses with it: the scene keeps the last pair.
    if (!showPicture(frame, camera)) return;
    drawn_.picture = frame.index;
    updateTargets(frame, camera);
    frameIndex_ = frame.index;
    // Moved out only now, because updateTargets() still reads them.
    targets_ = std::move(frame.targets);
    truth_ = std::move(frame.truth);
}

bool TrackingSession::showPicture(FeedFrame& frame, Camera* camera) {
    if (frame.rgb.empty() || frame.rgb.type() != CV_8UC3) return false;
    CameraRegionCapture* capture =
        camera ? camera->gameObject().getComponent<CameraRegionCapture>() : nullptr;
    if (!capture) capture = findObjectOfType<CameraRegionCapture>(true);
    // A capture met for the first time, or one asking for a rebuild, sets the turn of new textures.
    const bool rebuild = capture && (capture->id() != captureId_ || capture->rebuildPending());
    // Without a capture the id is cleared, so one that appears later counts as new and rebuilds
    // the texture.
    captureId_ = capture ? capture->id() : ObjectId{};
    if (rebuild) {
        orientation_ = capture->orientation();
        texture_.rebuild();
    }

    const PinholeCamera pinhole = pinholeCamera(tracking_.feed->intrinsics(), frame.rgb.size());
    const CameraOrientation o = orientation_;
    // A quarter turn swaps the sides: a 640 x 480 picture is shown 480 wide and 640 high, an
    // aspect of 0.75 instead of 1.33. This serves only when there is no camera to give the
    // viewport's aspect.
    const float displayAspect = o.rotate90
                                    ? static_cast<float>(pinhole.height) / static_cast<float>(pinhole.width)
                                    : static_cast<float>(pinhole.width) / static_cast<float>(pinhole.height);
    const CameraFraming framing(pinhole, o, camera ? camera->aspect() : displayAspect);
    // Points into the frame's own pixels; step[0] is the row length in bytes, which may exceed
    // width times three.
    const CameraPicture picture{frame.rgb.ptr<std::uint8_t>(), frame.rgb.cols, frame.rgb.rows,
                                frame.rgb.step[0]};
    if (!texture_.update(picture, framing)) return false;
    const std::shared_ptr<RenderTexture> texture = texture_.texture();
    if (!texture) return false;

    if (capture && (rebuild || capture->cameraTexture() != texture)) capture->provideTexture(texture, o);
    if (!camera) return true;
    // Set for each applied frame, since the viewport and the clip planes may have changed while
    // the texture stayed the same.
    camera->setProjectionMatrix(framing.projectionMatrix(camera->nearClipPlane(), camera->farClipPlane()));
    // Compared with what each renderer holds, not with the last hand-over, so a renderer added
    // later is served too.
    for (auto* renderer : findObjectsOfType<CameraImageRenderer>(true))
        if (renderer->texture() != texture || renderer->camera() != camera)
            renderer->provideTexture(*camera, texture);
    if (texture != handedTexture_ || camera->id() != handedCameraId_) {
        handedTexture_ = texture;
        handedCameraId_ = camera->id();
        if (options_.onCameraTexture) options_.onCameraTexture(*camera, texture);
    }
    return true;
}

void TrackingSession::updateTargets(const FeedFrame& frame, Camera* camera) {
    const std::size_t count = std::min(rules_.size(), frame.targets.size());
    // The old verdicts are copied before the rules overwrite them, to detect a change below. The
    // rules advance here, outside the object loop, so each steps once per camera frame however
    // many scene objects name its target.
    std::vector<bool> wasDrawn = drawn_.drawn;
    for (std::size_t i = 0; i < count; ++i) drawn_.drawn[i] = rules_[i].next(sightingOf(frame.targets[i]));
    std::unordered_set<std::uint64_t> seen;
    for (auto* target : findObjectsOfType<ImageTargetBehaviour>(true)) {
        const auto found = targetIndex_.find(target->databaseName());
        if (found == targetIndex_.end()) {
            if (unknownNamesLogged_.insert(target->databaseName()).second)
                logWarning("tracking: image target '" + target->gameObject().path() + "' names '" +
                           target->databaseName() + "', which is not in the target database");
            continue;
        }
        const std::size_t index = found->second;
        if (index >= frame.targets.size()) continue;
        const vision::TargetState& state = frame.targets[index];
        // A zero ratio would divide by zero, so the target then keeps its aspect; 1.25 gives 0.8.
        if (state.heightOverWidth > 0.0)
            target->setAspectRatio(static_cast<float>(1.0 / state.heightOverWidth));
        const bool drawn = drawn_.drawn[index];
        if (drawn && camera) {
            placeTarget(target->transform(), camera->transform(), engineCameraPose(state.pose),
                        static_cast<float>(tracking_.database->target(index).widthMetres));
            drawn_.placement[index] = frame.index;
        }
        const std::uint64_t key = keyOf(target->id());
        seen.insert(key);
        // Compared with the tracker's previous verdict, not the target's own state, so a scripted
        // report is not overwritten while the tracker's mind is unchanged.
        const bool report = state.tracked != wasTracked_[index] || !knownTargets_.contains(key);
        if (report) target->setTracked(state.tracked);
        // isTracked() is read back from the target after any report, so a scripted loss also keeps
        // its content hidden.
        if (report || drawn != wasDrawn[index]) showTargetContent(*target, drawn && target->isTracked());
    }
    // Updated after the loop, because several scene objects may name one database target and each
    // has to see the change.
    for (std::size_t i = 0; i < wasTracked_.size() && i < frame.targets.size(); ++i)
        wasTracked_[i] = frame.targets[i].tracked;
    // Replaced, not merged: targets that are gone drop out, and one that returns is reported
    // afresh.
    knownTargets_ = std::move(seen);
}

std::unique_ptr<TrackingSession> startTracking(Engine& engine, TrackingOptions options) {
    return std::make_unique<TrackingSession>(engine, std::move(options));
}

}  // namespace brindle::tracking
