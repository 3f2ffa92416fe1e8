/*
 * Rotates the models but scales their parents, with the parent of element 0 as the measure for all
 * of them: its x scale decides whether a pinch counts and when the parents are pulled back to a
 * bound. start() checks that this parent exists; update() looks it up again each frame and stops
 * without it.
 */
#include "interaction/control_coloring.hpp"

#include "colouring/coloring_menu.hpp"
#include "platform/check.hpp"
#include "platform/class_registry.hpp"
#include "platform/transform.hpp"

namespace brindle {

void controlColoring::onEnable() {
    if (!MC) return;
    for (const Ref<Transform>& model : MC->Object3dList) {
        if (!model) continue;
        model->setLocalScale({1, 1, 1});
        model->setLocalEulerAngles({0, 0, 0});
    }
}

// Null when the menu is missing, its list is empty, or element 0 is unset or has no parent. A
// non-null result also means MC is set, which setParentScales() relies on.
Transform* controlColoring::firstParent() const {
    if (!MC || MC->Object3dList.empty() || !MC->Object3dList.front()) return nullptr;
    return MC->Object3dList.front()->parent();
}

void controlColoring::start() {
    BRINDLE_CHECK(firstParent(), "controlColoring needs a colouring menu whose model 0 has a parent");
}

void controlColoring::setParentScales(float s) const {
    for (const Ref<Transform>& model : MC->Object3dList)
        if (Transform* parent = model ? model->parent() : nullptr) parent->setLocalScale({s, s, s});
}

void controlColoring::update() {
    const auto dx = dragStep();
    Transform* first = firstParent();
    if (!first) return;
    if (dx) {
        for (const Ref<Transform>& model : MC->Object3dList)
            if (model) model->rotate({0, -*dx, 0});
    }
    takePinchReference();
    if (const auto step = pinchStep()) {
        const float x = first->localScale().x;
        if (x >= kMinScale && x <= kMaxScale) {
            const float change = *step * kPinchScaleRate;
            for (const Ref<Transform>& model : MC->Object3dList)
                if (Transform* parent = model ? model->parent() : nullptr)
                    parent->setLocalScale(parent->localScale() - Vec3{change, change, change});
        }
    }
    // Gives the parents one common scale, so differences between them end here: a first parent at
    // 0.28 puts them all at 0.3.
    if (first->localScale().x < kMinScale)
        setParentScales(kMinScale);
    else if (first->localScale().x > kMaxScale)
        setParentScales(kMaxScale);
}

void controlColoring::describe(ClassBuilder<controlColoring>& c) {
    c.field("MC", &controlColoring::MC);
}

}  // namespace brindle
