/*
 * Makes an object with a collider act as a button for the first touch. A press must begin and end
 * on the object; pressed_ carries the first half across frames, and sliding off in between does
 * not cancel it.
 */
#include "shell/world_custom_button.hpp"

#include "platform/camera.hpp"
#include "platform/class_registry.hpp"
#include "platform/collider.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"

namespace brindle {

bool WorldCustomButton::isOver(Vec2 screenPoint) const {
    Camera* camera = Camera::main();
    if (!camera) return false;
    const auto hit = raycast(camera->screenPointToRay(screenPoint));
    // The hit must belong to this very object, so a collider on a child does not count.
    return hit && hit->collider && &hit->collider->gameObject() == &gameObject();
}

void WorldCustomButton::update() {
    if (Input::touchCount() < 1) return;
    const Touch touch = Input::getTouch(0);
    if (touch.phase == TouchPhase::Began) pressed_ = isOver(touch.position);
    if (touch.phase == TouchPhase::Canceled) pressed_ = false;
    if (touch.phase == TouchPhase::Ended) {
        const bool released = pressed_ && isOver(touch.position);
        // Cleared before the event runs, so handlers see a finished press.
        pressed_ = false;
        if (released) ButtonEvent.invoke();
    }
}

void WorldCustomButton::describe(ClassBuilder<WorldCustomButton>& c) {
    c.field("ButtonEvent", &WorldCustomButton::ButtonEvent);
}

}  // namespace brindle
