/*
 * Opens the window, the GL context, the renderer and the sound output, puts its devices into the
 * engine's services and hooks two phases of the engine's frame. In the Render phase it builds a
 * description of the whole picture and draws it only if it differs from the one last drawn; in
 * FrameEnd it swaps if something was drawn. The members shown_, shownChanges_, drawNext_ and
 * drawnThisFrame_ carry that decision between draws. pollEvents feeds the window's events to the
 * input and keeps the engine's screen size in step with the window.
 */
#include "desktop/bindings/player/player.hpp"

#include "base/log.hpp"
#include "desktop/bindings/player/interface_cover.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"

namespace brindle::player {

// Only binds references; the steps that can fail are in open, which can return an error.
DesktopPlayer::DesktopPlayer(Engine& engine, const PlayerConfig&) : engine_(engine), input_(engine.input()) {}

Result<std::unique_ptr<DesktopPlayer>> DesktopPlayer::create(Engine& engine, const PlayerConfig& config) {
    std::unique_ptr<DesktopPlayer> player(new DesktopPlayer(engine, config));
    // On failure the half-opened player is destroyed on return, so the destructor has to work when
    // open stopped early.
    if (Status<> opened = player->open(config); !opened) return opened.error();
    return player;
}

// Each step needs the one before: the context is made on the window, and the GPU device on the
// context. An error here ends the opening, whereas missing fonts further down only cost the
// labels.
Status<> DesktopPlayer::open(const PlayerConfig& config) {
    Result<std::unique_ptr<gl::GlWindow>> window = gl::GlWindow::open(
        {.title = config.title, .width = config.width, .height = config.height, .mode = config.window});
    if (!window) return Error{"no window: " + window.error().message};
    window_ = std::move(window).value();
    Result<std::unique_ptr<gl::GlContext>> context = gl::GlContext::create(*window_);
    if (!context) return Error{"no OpenGL 3.3 context: " + context.error().message};
    context_ = std::move(context).value();
    // Offscreen surfaces have no display to wait for; a swap interval there only slows scripts.
    pacedByDisplay_ =
        context_->setVsync(config.vsync && !window_->headless()) && config.vsync && !window_->headless();
    Result<std::unique_ptr<gl::GpuDevice>> device = gl::GpuDevice::create();
    if (!device) return Error{"no GPU device: " + device.error().message};
    device_ = std::move(device).value();
    renderer_ = std::make_unique<gl::Renderer>(*device_);
    cameraReader_ = std::make_unique<gl::AsyncScreenReader>();
    cache_ = std::make_unique<GpuAssetCache>(*device_);
    scene_ = std::make_unique<SceneFrameBuilder>(*device_, *cache_, backgrounds_);

    fonts_ = config.fonts;
    if (!fonts_) {
        text::FontLibraryLoad fonts = text::FontLibrary::load();
        for (const std::string& warning : fonts.warnings) logWarning("fonts: " + warning);
        if (fonts.library)
            fonts_ = std::move(fonts.library);
        else
            logError("fonts: " + fonts.error + "; interface labels are not drawn");
    }
    // Without fonts text_ stays null, and the interface builder gets that null and leaves text
    // out.
    if (fonts_) text_ = std::make_unique<TextQuads>(*device_, *fonts_);
    interface_ = std::make_unique<InterfaceBuilder>(*cache_, text_.get());

    auto graphics = std::make_unique<GlGraphicsDevice>(*device_, *renderer_, *cache_, *scene_);
    graphics->setScreenUse([this] { beforeScreenUse(); });
    // The plain pointer is kept because ownership moves to the services on the next line; the
    // destructor uses it to tell whether the device is still the one in place.
    graphicsDevice_ = graphics.get();
    engine_.services().setGraphics(std::move(graphics));
    output_ = std::make_unique<audio::AudioOutput>(
        mixer_, audio::AudioOutputConfig{.useDevice = config.soundCard && !window_->headless()});
    logInfo("audio: " + output_->description());
    auto audio = std::make_unique<MixerAudioDevice>(mixer_, output_.get());
    audioDevice_ = audio.get();
    engine_.services().setAudio(std::move(audio));
    presses_ = std::make_unique<PointerPressDispatcher>(engine_);

    applyScreenSize(engine_.screen(), window_->drawableWidth(), window_->drawableHeight());
    // Hooked last, when the objects that render and endFrame use all exist.
    renderHook_ = engine_.addHook(FramePhase::Render, [this] { render(); });
    endHook_ = engine_.addHook(FramePhase::FrameEnd, [this] { endFrame(); });
    logInfo("player: " + std::string(window_->headless() ? "headless" : "window") + " " +
            std::to_string(window_->drawableWidth()) + "x" + std::to_string(window_->drawableHeight()) +
            " on " + context_->renderer());
    return {};
}

DesktopPlayer::~DesktopPlayer() {
    // The hooks go first, so that no frame can call into a player that is being taken down.
    renderHook_.reset();
    endHook_.reset();
    // The engine's defaults come back while the context, the renderer and the mixer still exist.
    Services& services = engine_.services();
    // A device that someone else has put in since is left alone.
    if (graphicsDevice_ && &services.graphics() == graphicsDevice_) services.setGraphics(nullptr);
    if (audioDevice_ && &services.audio() == audioDevice_) services.setAudio(nullptr);
}

void DesktopPlayer::pollEvents() {
    const WindowMetrics metrics{window_->width(), window_->height(), window_->drawableWidth(),
                                window_->drawableHeight()};
    for (const SDL_Event& event : window_->pollEvents()) {
        // A window shown again may have lost what it showed.
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
             event.window.event == SDL_WINDOWEVENT_RESTORED))
            drawNext_ = true;
        input_.handle(event, metrics);
    }
    // Comes after the whole batch, so the input sees all events of this poll before it closes
    // them.
    input_.endFrameEvents();
    if (window_->resized())
        applyScreenSize(engine_.screen(), window_->drawableWidth(), window_->drawableHeight());
}

std::uint64_t DesktopPlayer::addCameraFrameSink(CameraFrameSink sink) {
    // The counter only goes up, so the id of a removed sink is not given out again.
    cameraSinks_.emplace(++lastSinkId_, std::move(sink));
    return lastSinkId_;
}

void DesktopPlayer::removeCameraFrameSink(std::uint64_t id) {
    cameraSinks_.erase(id);
    // With the last sink gone there is nobody to deliver to, so what the reader still holds is
    // dropped.
    if (cameraSinks_.empty()) cameraReader_->discard();
}

std::optional<gl::Image> DesktopPlayer::takeScreenCapture() {
    // Hands the picture over once; a second call gives nothing until another capture has been
    // drawn.
    return std::exchange(capture_, std::nullopt);
}

void DesktopPlayer::render() {
    audioDevice_->advance(Time::unscaledDeltaTime());

    const int width = window_->drawableWidth(), height = window_->drawableHeight();
    // Warned about once per player, not on each frame that differs.
    if ((engine_.screen().width != width || engine_.screen().height != height) && !warnedScreenSize_) {
        warnedScreenSize_ = true;
        logWarning("the screen is set to " + std::to_string(engine_.screen().width) + "x" +
                   std::to_string(engine_.screen().height) + " but the window draws " +
                   std::to_string(width) + "x" + std::to_string(height) +
                   "; the picture is cut to the window");
    }
    // The description is reused from frame to frame, so each list has to be emptied or last
    // frame's entries would be drawn again.
    frame_.cameras.clear();
    frame_.items.clear();
    frame_.ui.clear();
    frame_.readbacks.clear();
    frame_.cameraReader = nullptr;
    if (!cameraSinks_.empty()) {
        // Delivers pixels asked for in earlier frames, before deciding whether this frame is to be
        // read.
        cameraReader_->collect([this](const gl::ScreenPixels& pixels) {
            for (auto& [id, sink] : cameraSinks_) sink.deliver(pixels);
        });
        const auto now = std::chrono::steady_clock::now();
        bool wanted = false;
        // wants stands on the left of the or, so every sink is asked even after one has said yes.
        // In the other order the later ones would be skipped.
        for (auto& [id, sink] : cameraSinks_) wanted = sink.wants(now) || wanted;
        if (wanted) frame_.cameraReader = cameraReader_.get();
    }
    frame_.screenWidth = width;
    frame_.screenHeight = height;
    scene_->addScene(frame_);
    // Nothing draws to the screen: clear it, so no earlier frame shows through the interface.
    const bool screenCamera = std::any_of(frame_.cameras.begin(), frame_.cameras.end(),
                                          [](const gl::CameraPass& pass) { return !pass.target; });
    // Culling mask 0 selects no layers, so this pass only clears. It goes in front of the passes
    // that draw to textures.
    if (!screenCamera) frame_.cameras.insert(frame_.cameras.begin(), gl::CameraPass{.cullingMask = 0});
    bool touched = false;
    for (int i = 0; i < Input::touchCount(); ++i)
        touched = touched || Input::getTouch(i).phase == TouchPhase::Began;
    notice_.advance(Time::unscaledDeltaTime(), touched);
    // The player's own boxes go over everything the scene draws: the camera's status where it
    // hides none of the scene's interface (nor the notice), then the notice.
    std::vector<Gui::DrawCommand> gui = engine_.gui().drawList();
    // One scale serves the notice, the status box and the builder, so that their sizes agree.
    const float boxScale = interfaceScale();
    interface_->setBoxScale(boxScale);
    std::optional<Gui::DrawCommand> notice = notice_.command(width, height, boxScale);
    if (notice)
        notice->text = interface_->boxText(notice_.text(), notice_.rightToLeft(), notice->rect.width).shown;
    std::optional<size_t> statusIndex;
    if (!cameraStatus_.text().empty()) {
        // The scene's interface, the engine's Gui commands and the notice all count as taken,
        // which is why the notice is worked out before the status.
        std::vector<Rect> taken = interfaceCover(width, height);
        for (const Gui::DrawCommand& command : gui) taken.push_back(command.rect);
        if (notice) taken.push_back(notice->rect);
        // Lets the placement try several widths and learn for each how the text breaks and how
        // large its box becomes.
        const auto fit = [this](float mostWidth) {
            InterfaceBuilder::BoxText box =
                interface_->boxText(cameraStatus_.text(), cameraStatus_.rightToLeft(), mostWidth);
            return CameraStatusBox::Fitted{std::move(box.shown), box.size};
        };
        if (std::optional<Gui::DrawCommand> status =
                cameraStatus_.command(width, height, boxScale, taken, fit)) {
            // The index is noted before the push, so it is the place the status is about to take:
            // after three engine commands it is 3, and the notice, if there is one, follows at 4.
            statusIndex = gui.size();
            gui.push_back(std::move(*status));
        }
    }
    if (notice) gui.push_back(*notice);
    interface_->build(frame_.ui, gui, width, height);
    // drawnCommands keeps the order of the list passed to build, so the index noted above finds
    // the status box there.
    drawnCameraStatus_ =
        statusIndex ? std::optional(interface_->drawnCommands()[*statusIndex]) : std::nullopt;
    if (captureRequested_) frame_.readbacks.push_back({});

    // A draw can be skipped only if nothing asks for one, no pixels are to be read and the
    // description equals the last one drawn. The device's change count covers contents that
    // changed while the description stayed the same.
    const bool shownAlready = !drawNext_ && frame_.readbacks.empty() && frame_.cameraReader == nullptr &&
                              device_->changes() == shownChanges_ && frame_ == shown_;
    if (!shownAlready) draw();
}

void DesktopPlayer::draw() {
    gl::FrameResult result = renderer_->render(frame_);
    if (!frame_.readbacks.empty()) {
        // The request is cleared even if the readback came back empty, so a failed capture is not
        // tried again by itself.
        captureRequested_ = false;
        if (!result.readbacks.empty() && !result.readbacks.front().empty())
            capture_ = std::move(result.readbacks.front());
    }
    stats_ = {result.drawCalls, frame_.items.size(), frame_.ui.size(), interface_->missingGlyphs()};
    shown_ = frame_;
    // Read after rendering, so that changes made by the draw itself do not force another one next
    // frame.
    shownChanges_ = device_->changes();
    drawNext_ = false;
    drawnThisFrame_ = true;
}

void DesktopPlayer::beforeScreenUse() {
    // Draws the description as it stands, so that the screen holds this frame's picture before it
    // is used.
    if (!drawnThisFrame_) draw();
    // Set after draw, which clears it. The next frame is then drawn even if its description is
    // unchanged, because the use may have altered the screen.
    drawNext_ = true;
}

void DesktopPlayer::endFrame() {
    presentedLastFrame_ = drawnThisFrame_;
    // Without a draw there is no swap, and the window keeps showing the last picture.
    if (drawnThisFrame_) context_->swap();
    drawnThisFrame_ = false;
    // Runs at the end of each frame, whether or not it was drawn.
    cache_->sweep();
}

}  // namespace brindle::player
