/*
 * Takes each new finger 0 touch through three tests in turn, the interface, the main camera and
 * the raycast, and drops it without counting at the first that fails.
 */
#include "desktop/bindings/player/pointer_press.hpp"

#include <vector>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_input_module.hpp"

namespace brindle::player {

int dispatchPointerPresses(Engine& engine) {
    int handled = 0;
    for (const Touch& touch : engine.input().touches()) {
        if (touch.fingerId != 0 || touch.phase != TouchPhase::Began) continue;
        if (ui::InputModule::hitTest(touch.position)) continue;
        Camera* camera = Camera::main();
        if (!camera) continue;
        std::optional<RaycastHit> hit = raycast(camera->screenPointToRay(touch.position));
        if (!hit || !hit->collider) continue;
        // Handlers may change the object; collect them first so the walk stays valid.
        std::vector<Ref<Component>> handlers;
        for (const auto& component : hit->collider->gameObject().components()) {
            if (dynamic_cast<PointerPressHandler*>(component.get()) && component->isActiveAndEnabled())
                handlers.emplace_back(component.get());
        }
        // An earlier handler may have destroyed or disabled a later one, so each is resolved and
        // tested again just before its call; one that fails is skipped and not counted.
        for (const Ref<Component>& ref : handlers) {
            Component* component = ref.get();
            if (!component || !component->isActiveAndEnabled()) continue;
            // The cast needs no null test: only components that passed the same cast were
            // collected.
            dynamic_cast<PointerPressHandler*>(component)->onPointerPress(*hit);
            ++handled;
        }
    }
    return handled;
}

PointerPressDispatcher::PointerPressDispatcher(Engine& engine)
    : hook_(engine.addHook(FramePhase::Events, [&engine] { dispatchPointerPresses(engine); })) {}

}  // namespace brindle::player
