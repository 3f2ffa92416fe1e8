/*
 * Applies one drag step and one pinch step per frame to the parents of the listed models. The
 * pinch is stateless here: it does not use the base class's stored reference, so none has to be
 * taken first.
 */
#include "interaction/control_ar.hpp"

#include <algorithm>

#include "ar_cards/main_control.hpp"
#include "platform/class_registry.hpp"
#include "platform/input.hpp"
#include "platform/transform.hpp"
#include "shell/touch_pinch.hpp"

namespace brindle {

namespace {
float clampScale(float v) {
    return std::clamp(v, controlAR::kMinScale, controlAR::kMaxScale);
}
}  // namespace

void controlAR::update() {
    // Runs before the MC test so that the drag state follows the finger even when there is nothing
    // to turn.
    const auto dx = dragStep();
    if (!MC) return;
    if (dx) {
        for (const Ref<Transform>& model : MC->object3dList)
            if (Transform* parent = model ? model->parent() : nullptr) parent->rotate({0, -*dx, 0});
    }
    if (Input::touchCount() != 2) return;
    const Touch first = Input::getTouch(0), second = Input::getTouch(1);
    if (first.phase != TouchPhase::Moved && second.phase != TouchPhase::Moved) return;
    const float step = pinchClosing(first, second) * kPinchRate;
    for (const Ref<Transform>& model : MC->object3dList) {
        Transform* parent = model ? model->parent() : nullptr;
        if (!parent) continue;
        // Closing by 40 pixels gives a step of 0.1, so a parent at 1 goes to 0.9.
        const Vec3 s = parent->localScale() - Vec3{step, step, step};
        parent->setLocalScale({clampScale(s.x), clampScale(s.y), clampScale(s.z)});
    }
}

void controlAR::describe(ClassBuilder<controlAR>& c) {
    c.field("MC", &controlAR::MC);
}

}  // namespace brindle
