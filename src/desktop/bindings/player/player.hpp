// brindle_player: the desktop player — the engine's object model shown with brindle_gl, its
// labels set with brindle_text, its sounds mixed by brindle_audio, and SDL input fed back in.
//
// What it is for: one object the application owns beside its Engine. Made before the first
// scene loads, it hands its OpenGL GraphicsDevice and its mixer's AudioDevice to the engine's
// services (which own them from then on) and adds frame hooks. Destroyed, it drops its hooks and
// puts the engine's defaults back in those two slots before its context and mixer go: the
// devices draw and play through them. While it runs, those slots are its own: a device installed
// over them instead is not supported.
//
// What it does not do: choose scenes, load content (register the audio clip loader with
// registerAudioClipLoader() in audio_clip_loader.hpp), or track targets. The tracking backend
// hands its camera picture to cameraBackgrounds().
//
// How to use it:
//   auto player = DesktopPlayer::create(engine, {.window = gl::WindowMode::Automatic});
//   loop: player->pollEvents();                 SDL events -> Input, window size -> Screen
//         engine.step(dt);                      the player draws in the Render phase
//         if (player->closeRequested()) break;  and shows the frame at the frame's end
//
// In a frame (engine phases): Events: presses on 3D colliders reach PointerPressHandlers.
// Render: audio advances by the unscaled frame time (clock-driven output), then the cameras by
// depth draw the scene's renderers, then the interface (canvases, then the Gui draw list, then
// the camera's status placed clear of them, then the player's notice), then a requested screen
// capture is read back. End-of-frame routines can still read the screen. While a camera frame
// sink is added, the screen as the cameras drew it (before the interface) is read back each frame
// into pixel-buffer objects and handed to the sinks a frame or two later, when the GPU has it
// ready: the frame loop never waits for those reads. FrameEnd: the frame is shown (swap) and GPU
// copies of released assets are freed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "desktop/backends/audio/audio.hpp"
#include "desktop/backends/gl/brindle_gl.hpp"
#include "desktop/backends/text/text.hpp"
#include "desktop/bindings/player/camera_backgrounds.hpp"
#include "desktop/bindings/player/camera_status_box.hpp"
#include "desktop/bindings/player/gl_graphics_device.hpp"
#include "desktop/bindings/player/gpu_asset_cache.hpp"
#include "desktop/bindings/player/interface_builder.hpp"
#include "desktop/bindings/player/mixer_audio_device.hpp"
#include "desktop/bindings/player/pointer_press.hpp"
#include "desktop/bindings/player/scene_frame_builder.hpp"
#include "desktop/bindings/player/screen_notice.hpp"
#include "desktop/bindings/player/sdl_input.hpp"
#include "desktop/bindings/player/text_quads.hpp"
#include "platform/engine.hpp"

namespace brindle::player {

struct PlayerConfig {
    gl::WindowMode window = gl::WindowMode::Automatic;
    std::string title = "Brindle";
    int width = 1280;  // the window's size when it opens (a headless one keeps it)
    int height = 720;
    // With a real window, play through the sound card; headless output always follows the
    // engine's clock, so scripted runs hear exactly the frames they step.
    bool soundCard = true;
    bool vsync = true;
    // The labels' fonts, shared with whatever else lays text out with them (the right-to-left
    // shaper), so that the system's fonts are opened once; the player loads its own when none.
    std::shared_ptr<text::FontLibrary> fonts{};
};

struct FrameStats {
    int drawCalls = 0;
    size_t items = 0;
    size_t interfaceQuads = 0;
    size_t missingGlyphs = 0;
};

class DesktopPlayer {
  public:
    // Fails when there is no window or OpenGL 3.3 context to be had.
    static Result<std::unique_ptr<DesktopPlayer>> create(Engine& engine, const PlayerConfig& config);
    ~DesktopPlayer();
    DesktopPlayer(const DesktopPlayer&) = delete;
    DesktopPlayer& operator=(const DesktopPlayer&) = delete;

    bool headless() const { return window_->headless(); }
    // Drains SDL's events into the engine's input; keeps the engine's screen at the window size.
    void pollEvents();
    bool closeRequested() const { return window_->closeRequested(); }
    bool hasFocus() const { return window_->hasFocus(); }
    // A window whose swap waits for the display's refresh; without it (a driver that refuses the
    // swap interval, a virtual display) the frame loop keeps its own pace.
    bool pacedByDisplay() const { return pacedByDisplay_; }
    // Whether the last frame was shown. A frame that would draw what is shown already (the same
    // description over the same device contents, nothing reading the screen) is not drawn again
    // nor swapped, so a still interface costs no drawing; the frame loop then keeps its own pace,
    // as no swap waited for the display. Headless frames are skipped alike (a camera at 30 frames
    // a second leaves every other 60 Hz frame as it was): whatever reads the screen, a capture or
    // a recording, asks for its frame to be drawn.
    bool presentedLastFrame() const { return presentedLastFrame_; }

    // The whole screen of the next frame drawn (RGB, top row first), read back inside the frame.
    void requestScreenCapture() { captureRequested_ = true; }
    // The capture once that frame has been drawn; empty until then, and taken only once.
    std::optional<gl::Image> takeScreenCapture();

    // Shows a notice (in logical order) over the scene for `seconds` of real time or until the
    // next tap.
    void showNotice(std::string text, double seconds, bool rightToLeft = false) {
        notice_.show(std::move(text), seconds, rightToLeft);
    }
    const ScreenNotice& notice() const { return notice_; }
    // The camera's status over the scene until it is set again (empty: none), in logical order;
    // camera_status_box.hpp.
    void setCameraStatus(std::string text, bool rightToLeft = false) {
        cameraStatus_.set(std::move(text), rightToLeft);
    }
    const CameraStatusBox& cameraStatus() const { return cameraStatus_; }
    // The camera's status as the last frame drew it; none when it had no text.
    const std::optional<DrawnCommand>& drawnCameraStatus() const { return drawnCameraStatus_; }

    // Pictures of the cameras' drawing, RGBA with the bottom row first, stamped with the time the
    // frame was drawn; delivered in the Render phase of a later frame. A frame is read back only
    // when a sink wants it (asked with the frame's time before it is drawn), so a recording at a
    // lower rate than the frame loop's does not pay for pictures it would drop. Sinks are removed
    // by their id.
    struct CameraFrameSink {
        std::function<bool(std::chrono::steady_clock::time_point)> wants;
        std::function<void(const gl::ScreenPixels&)> deliver;
    };
    std::uint64_t addCameraFrameSink(CameraFrameSink sink);
    void removeCameraFrameSink(std::uint64_t id);

    CameraBackgrounds& cameraBackgrounds() { return backgrounds_; }
    audio::AudioTap& audioTap() { return mixer_.tap(); }
    // The engine's audio device while the player runs.
    MixerAudioDevice& audioDevice() { return *audioDevice_; }
    const FrameStats& lastFrame() const { return stats_; }
    // The interface of the last frame drawn: its quads (pixels from the top-left) and its labels.
    const std::vector<gl::UiQuad>& interfaceQuads() const { return frame_.ui; }
    const std::vector<DrawnLabel>& drawnLabels() const { return interface_->drawnLabels(); }
    // Frees the GPU copies of meshes and textures nobody holds any more (also done each frame).
    void releaseUnusedAssets() { cache_->sweep(); }
    const GpuAssetCache& gpuAssets() const { return *cache_; }
    bool hasFonts() const { return fonts_ != nullptr; }
    const std::string& rendererName() const { return context_->renderer(); }

  private:
    DesktopPlayer(Engine& engine, const PlayerConfig& config);
    Status<> open(const PlayerConfig& config);
    void render();
    // Draws frame_ onto the back buffer, to be shown at the frame's end.
    void draw();
    // Before the screen is used outside draw(): the back buffer gets the last frame built if it
    // was left undrawn, and the next frame is drawn whatever it holds.
    void beforeScreenUse();
    void endFrame();

    Engine& engine_;
    std::unique_ptr<gl::GlWindow> window_;
    std::unique_ptr<gl::GlContext> context_;
    std::unique_ptr<gl::GpuDevice> device_;
    std::unique_ptr<gl::Renderer> renderer_;
    std::unique_ptr<gl::AsyncScreenReader> cameraReader_;
    std::map<std::uint64_t, CameraFrameSink> cameraSinks_;
    std::uint64_t lastSinkId_ = 0;
    std::unique_ptr<GpuAssetCache> cache_;
    CameraBackgrounds backgrounds_;
    std::unique_ptr<SceneFrameBuilder> scene_;
    std::shared_ptr<text::FontLibrary> fonts_;
    std::unique_ptr<TextQuads> text_;
    std::unique_ptr<InterfaceBuilder> interface_;
    GlGraphicsDevice* graphicsDevice_ = nullptr;  // owned by the engine's services
    audio::Mixer mixer_;
    std::unique_ptr<audio::AudioOutput> output_;
    MixerAudioDevice* audioDevice_ = nullptr;  // owned by the engine's services
    SdlInput input_;
    std::unique_ptr<PointerPressDispatcher> presses_;
    HookSubscription renderHook_;
    HookSubscription endHook_;
    ScreenNotice notice_;
    CameraStatusBox cameraStatus_;
    std::optional<DrawnCommand> drawnCameraStatus_;
    bool captureRequested_ = false;
    bool pacedByDisplay_ = false;
    std::optional<gl::Image> capture_;
    bool warnedScreenSize_ = false;
    gl::FrameDescription frame_;
    gl::FrameDescription shown_;  // the last frame drawn, and the device's changes() then
    std::uint64_t shownChanges_ = 0;
    bool drawNext_ = true;  // the shown frame is not to be trusted (exposed, used)
    bool drawnThisFrame_ = false;
    bool presentedLastFrame_ = false;
    FrameStats stats_;
};

}  // namespace brindle::player
