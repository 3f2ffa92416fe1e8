/*
 * Answers whether a screen point lands on a graphic, using the RectTransform found on the same
 * object at each call.
 */
#include "platform/ui_graphic.hpp"

#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_rect_transform.hpp"

namespace brindle::ui {

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}

bool Graphic::hitTest(Vec2 screenPoint) const {
    if (!isActiveAndEnabled() || !raycastTarget_) return false;
    const RectTransform* rt = rectTransform();
    // Without a RectTransform the graphic has no area, so it is never hit.
    return rt && rt->screenRect().contains(screenPoint);
}

void Graphic::describe(ClassBuilder<Graphic>& c) {
    c.property<bool>("enabled", &Graphic::enabled, &Graphic::setEnabled)
        .field("color", &Graphic::color_)
        .field("raycastTarget", &Graphic::raycastTarget_);
}

}  // namespace brindle::ui
