/*
 * Turns the frame's touches into button presses. A touch position is resolved to the topmost
 * graphic and that graphic to a button, which pressed_ holds from Began until Ended or Canceled.
 * Both ends of a press use the same two lookups, so buttons are compared, not graphics.
 */
#include "platform/ui_input_module.hpp"

#include <algorithm>

#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_graphic.hpp"

namespace brindle::ui {

Graphic* InputModule::hitTest(Vec2 screenPoint) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order they were found in and the later
    // one counts as on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    // Last drawn is on top: walk the draw order backwards.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto graphics = (*c)->gameObject().getComponentsInChildren<Graphic>();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->hitTest(screenPoint)) return *g;
    }
    return nullptr;
}

Button* InputModule::buttonFor(Graphic& graphic) {
    // Starts at the graphic's own object; a disabled button is passed over and the search goes on
    // upwards.
    for (const Transform* t = &graphic.transform(); t; t = t->parent())
        for (Button* b : t->gameObject().getComponents<Button>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

void InputModule::processFrame(const Input& input) {
    // A copy: a click handler may change the scene, and with it what the frame's input refers to.
    const std::vector<Touch> touches = input.touches();
    for (const Touch& touch : touches) {
        if (touch.fingerId != 0) continue;
        if (touch.phase == TouchPhase::Began) {
            Graphic* hit = hitTest(touch.position);
            pressed_ = hit ? buttonFor(*hit) : nullptr;
        } else if (touch.phase == TouchPhase::Ended) {
            Graphic* hit = hitTest(touch.position);
            Button* released = hit ? buttonFor(*hit) : nullptr;
            Button* pressed = pressed_.get();
            pressed_ = nullptr;
            // Without the null test, a touch that began and ended on no button would compare equal
            // and call through null.
            if (pressed && released == pressed) pressed->press();
        } else if (touch.phase == TouchPhase::Canceled) {
            pressed_ = nullptr;
        }
    }
}

}  // namespace brindle::ui
