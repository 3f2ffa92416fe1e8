// Graphic: the base of everything an interface draws (texts, images), with its colour and whether
// presses hit it. A graphic needs a RectTransform on its object to have a place on the screen.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace brindle::ui {

class RectTransform;

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool r) { raycastTarget_ = r; }

    RectTransform* rectTransform() const;
    // True when a press at this screen point (pixels from the bottom-left) lands on it: active,
    // enabled, a raycast target, and inside its rectangle.
    bool hitTest(Vec2 screenPoint) const;

    static void describe(ClassBuilder<Graphic>& c);

  protected:
    Graphic() = default;

  private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace brindle::ui
