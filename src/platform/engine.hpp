// The engine: one frame loop over the current scene, with its services.
//
// Frame order of step(dt):
//   1. time advances; queued input is applied; Events hooks (web answers, tracking found/lost,
//      presses on 3D objects, ...); the interface input module (presses on buttons)
//   2. start for components enabled since the last frame
//   3. update
//   4. routines resumed: timed waits, next-frame waits, finished asynchronous answers
//   5. interface passes: layout, one pass per input event, repaint
//   6. Render hooks (renderer, audio mixer); the default clock audio device advances
//   7. routines waiting for the end of the frame
//   8. deferred destroys
//   9. a pending scene load replaces the scene
//  10. FrameEnd hooks (the desktop player shows the frame)
// One engine is current at a time (the one constructed last and not yet destroyed, and the one
// stepping); the static accessors of Time, Input, Screen, Gui and the services (X::current())
// read it. Every engine has its own services (services.hpp), so nothing installed in one is seen
// by another.
//
// Destruction: the scene unloads first, while the engine is still current and its services are
// all in place, so onDisable and onDestroy may call them; then the services go, each slot's
// backend with it. Hook subscriptions held by those backends are dropped harmlessly.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/frame_hooks.hpp"
#include "platform/gui.hpp"
#include "platform/input.hpp"
#include "platform/routine_scheduler.hpp"
#include "platform/scene_manager.hpp"
#include "platform/screen.hpp"
#include "platform/services.hpp"
#include "platform/time.hpp"
#include "platform/ui_input_module.hpp"

namespace brindle {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    void step(double dt);

    Services& services() { return services_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }
    Input& input() { return input_; }
    Gui& gui() { return gui_; }
    Time::State& time() { return time_; }
    Screen::State& screen() { return screen_; }

    // Runs `hook` in `phase` of every frame until the subscription is dropped (frame_hooks.hpp).
    HookSubscription addHook(FramePhase phase, FrameHooks::Hook hook) {
        return hooks_.add(phase, std::move(hook));
    }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    void runInterfacePasses(const std::vector<InputEvent>& events);

    Engine* previous_;
    FrameHooks hooks_;  // before services_: the backends' subscriptions go while it is there
    Services services_;
    Time::State time_;
    Screen::State screen_;
    Input input_;
    ui::InputModule interfaceInput_;
    Gui gui_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;  // after routines_: scenes unload first
    bool quitRequested_ = false;
};

// Quits the application at the end of the frame.
void quitApplication();

}  // namespace brindle
