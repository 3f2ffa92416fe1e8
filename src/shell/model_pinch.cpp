/*
 * Rottttt reads the engine's touches each frame and changes the scale of objRotate, which may be
 * another object than its own; checkchild only writes to the log, once at start.
 */
#include "shell/model_pinch.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/transform.hpp"
#include "shell/touch_pinch.hpp"

namespace brindle {

void Rottttt::start() {
    if (!objRotate || !gameObject().compareTag(RESET_TAG)) return;
    objRotate->setLocalScale({1, 1, 1});
    objRotate->setLocalEulerAngles({0, 0, 0});
}

void Rottttt::update() {
    if (!objRotate || Input::touchCount() != 2) return;
    // Closing fingers give a positive d, hence the subtraction below: 40 pixels closer gives 0.1,
    // taking a scale of 1 to 0.9.
    const float d = pinchClosing(Input::getTouch(0), Input::getTouch(1)) * kPinchRate;
    const Vec3 s = objRotate->localScale() - Vec3{d, d, d};
    // Axes are clamped separately, so an uneven scale changes proportions once one axis reaches
    // its limit.
    auto bound = [](float v) { return std::clamp(v, kMinScale, kMaxScale); };
    objRotate->setLocalScale({bound(s.x), bound(s.y), bound(s.z)});
}

void Rottttt::describe(ClassBuilder<Rottttt>& c) {
    c.field("objRotate", &Rottttt::objRotate);
}

void checkchild::start() {
    for (Transform* t : gameObject().getComponentsInChildren<Transform>(true))
        if (t != &transform() && t->gameObject().compareTag(LOGGED_TAG)) logInfo(t->gameObject().name());
}

void checkchild::describe(ClassBuilder<checkchild>&) {}

}  // namespace brindle
