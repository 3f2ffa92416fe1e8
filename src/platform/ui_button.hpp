// Button: runs its onClick when a press that began on it is released on it.
//
// The interface input module delivers presses (ui_input_module.hpp); press() does the same for
// scenario scripts and tests. Either way nothing happens while the button is not interactable or
// not active and enabled. A press belongs to the nearest active, enabled button at or above the
// topmost graphic it hits. The target graphic is the one that shows the button (scripts tint it).
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/ui_graphic.hpp"

namespace brindle::ui {

class Button final : public Component {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    Event& onClick() { return onClick_; }
    Ref<Graphic> targetGraphic() const { return targetGraphic_; }
    void setTargetGraphic(Ref<Graphic> g) { targetGraphic_ = g; }

    // True when a click would run now.
    bool acceptsClicks() const { return interactable_ && isActiveAndEnabled(); }
    // Runs onClick when it accepts clicks; returns whether it ran.
    bool press();

    static void describe(ClassBuilder<Button>& c);

  private:
    bool interactable_ = true;
    Event onClick_;
    Ref<Graphic> targetGraphic_;
};

}  // namespace brindle::ui
