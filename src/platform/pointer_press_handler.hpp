// Presses on 3D objects: a component that also derives from PointerPressHandler hears each press
// of the first touch (or the mouse) whose ray from the main camera hits its object's collider
// first. The desktop player casts the rays and calls the handlers in the frame's Events phase.
#pragma once

#include "platform/physics.hpp"

namespace brindle {

class PointerPressHandler {
  public:
    virtual ~PointerPressHandler() = default;
    virtual void onPointerPress(const RaycastHit& hit) = 0;
};

}  // namespace brindle
