/*
 * Runs one frame at a time in a fixed order and keeps a global pointer to the engine that code
 * outside can reach. The constructor and step both make this engine current; step puts the outer
 * one back when the frame ends, the destructor when the engine goes.
 */
#include "platform/engine.hpp"

#include <cassert>

#include "base/log.hpp"

namespace brindle {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

Engine::Engine() : previous_(gCurrent), scenes_(std::make_unique<SceneManager>()) {
    gCurrent = this;
}

Engine::~Engine() {
    // Unload the scene while this engine is still current, so that onDestroy can reach it.
    gCurrent = this;
    scenes_.reset();
    // Engines nest like a stack: destroy them in reverse order of creation, so that previous_
    // still points to a living one.
    gCurrent = previous_;
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() {
    return gCurrent;
}

void Engine::runInterfacePasses(const std::vector<InputEvent>& events) {
    Scene& scene = scenes_->current();
    // Input counts y from the bottom, the interface from the top: at height 600, y = 100 becomes
    // 500.
    auto toGui = [this](Vec2 p) { return Vec2{p.x, static_cast<float>(screen_.height) - p.y}; };
    gui_.beginPass({Gui::EventType::Layout, {}, {}});
    scene.runGUI();
    gui_.endPass();
    // Each event gets a pass of its own between Layout and Repaint, so onGUI runs at least twice a
    // frame. Only finger 0 acts as the mouse.
    for (const InputEvent& e : events) {
        Gui::Event ge;
        if (e.kind == InputEvent::Kind::TouchDown && e.fingerId == 0) {
            ge = {Gui::EventType::MouseDown, toGui(e.position), {}};
        } else if (e.kind == InputEvent::Kind::TouchUp && e.fingerId == 0) {
            ge = {Gui::EventType::MouseUp, toGui(e.position), {}};
        } else if (e.kind == InputEvent::Kind::KeyDown) {
            ge = {Gui::EventType::KeyDown, {}, e.key};
        } else {
            continue;
        }
        gui_.beginPass(std::move(ge));
        scene.runGUI();
        gui_.endPass();
    }
    gui_.beginPass({Gui::EventType::Repaint, {}, {}});
    scene.runGUI();
    gui_.endPass();
}

void Engine::step(double dt) {
    Engine* outer = gCurrent;
    gCurrent = this;
    time_.advance(dt);
    auto events = input_.beginFrame();
    hooks_.run(FramePhase::Events);
    interfaceInput_.processFrame(input_);
    // Starts precede updates so that a component's start has run before its first update.
    scenes_->current().runStarts();
    scenes_->current().runUpdates();
    routines_.resumeWaits(time_.time, time_.frame);
    runInterfacePasses(events);
    hooks_.run(FramePhase::Render);
    services_.advanceClockAudio(time_.unscaledDeltaTime);
    routines_.resumeEndOfFrame(time_.frame);
    // Destroys and scene loads wait until updates, interface passes and rendering are over, so the
    // scene in use is not replaced under them.
    scenes_->current().processDestroys();
    scenes_->applyPendingLoad();
    hooks_.run(FramePhase::FrameEnd);
    gCurrent = outer;
}

void quitApplication() {
    Engine::current().requestQuit();
}

}  // namespace brindle
