// Presses on 3D objects: when the first touch (or the mouse) goes down, a ray from the main
// camera through the pointer finds the nearest collider, and every enabled component of the hit
// object that is a PointerPressHandler hears of it, in component order.
//
// A press that lands on an interface graphic which takes presses belongs to the interface and
// reaches no 3D object. Presses are dispatched in the Events phase, after the frame's input is
// applied and before updates, so handlers see the press in the same frame as Input does.
#pragma once

#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "platform/pointer_press_handler.hpp"

namespace brindle::player {

using brindle::PointerPressHandler;

// Raycasts every new press of finger 0 of the engine's input; returns the number of handlers run.
int dispatchPointerPresses(Engine& engine);

// Installs dispatchPointerPresses as an Events hook for the dispatcher's lifetime.
class PointerPressDispatcher {
  public:
    explicit PointerPressDispatcher(Engine& engine);

  private:
    HookSubscription hook_;
};

}  // namespace brindle::player
