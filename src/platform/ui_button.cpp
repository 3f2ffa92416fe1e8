/*
 * Gates each press through acceptsClicks() before onClick_ runs, and binds the button's members to
 * names so that a ClassBuilder can reach them.
 */
#include "platform/ui_button.hpp"

#include "platform/class_registry.hpp"

namespace brindle::ui {

bool Button::press() {
    if (!acceptsClicks()) return false;
    onClick_.invoke();
    return true;
}

void Button::describe(ClassBuilder<Button>& c) {
    c.property<bool>("enabled", &Button::enabled, &Button::setEnabled)
        .field("interactable", &Button::interactable_)
        .field("onClick", &Button::onClick_)
        .field("targetGraphic", &Button::targetGraphic_);
}

}  // namespace brindle::ui
