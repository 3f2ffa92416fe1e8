// WorldCustomButton: a button on a 3D object. When the first touch (or the mouse) goes down over
// the object's collider and is released over it again, `ButtonEvent` is invoked; a press that
// slides off before its release does nothing. Rays are cast from the main camera.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/math.hpp"

namespace brindle {

class WorldCustomButton : public Component {
  public:
    Event ButtonEvent;

    // Whether a ray from the main camera through the screen point hits this object's collider first.
    bool isOver(Vec2 screenPoint) const;

    static void describe(ClassBuilder<WorldCustomButton>& c);

  protected:
    void update() override;

  private:
    bool pressed_ = false;
};

}  // namespace brindle
