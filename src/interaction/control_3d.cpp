/*
 * Runs the shared drag and pinch steps once per frame and applies them to two different
 * transforms: the drag turns the pivot, the pinch scales the object itself.
 */
#include "interaction/control_3d.hpp"

#include "platform/class_registry.hpp"
#include "platform/input.hpp"
#include "platform/transform.hpp"

namespace brindle {

void control3D::resetModel() {
    transform().setLocalScale({1, 1, 1});
    transform().setLocalEulerAngles({0, 0, 0});
}

void control3D::update() {
    Transform& own = transform();
    if (const auto dx = dragStep(); dx && parentCamera) parentCamera->rotate({0, -*dx, 0});
    // Must come before pinchStep(): when a finger joins one that is already moving, the step would
    // otherwise be measured from the distance at which an earlier pinch ended.
    takePinchReference();
    if (const auto step = pinchStep()) {
        // Spreading by 20 pixels gives a step of -1, so each axis grows by 0.1.
        const Vec3 scale = own.localScale();
        if (scale.x >= kMinScale && scale.x <= kMaxScale)
            own.setLocalScale(scale - Vec3{1, 1, 1} * (*step * kPinchScaleRate));
    }
    if (own.localScale().x < kMinScale)
        own.setLocalScale({kMinScale, kMinScale, kMinScale});
    else if (own.localScale().x > kMaxScale)
        own.setLocalScale({kMaxScale, kMaxScale, kMaxScale});

    if (parentCamera && Input::getKey("d")) parentCamera->rotate({0, -kKeyTurnDegrees, 0});
    if (parentCamera && Input::getKey("a")) parentCamera->rotate({0, kKeyTurnDegrees, 0});
    if (Input::getKey("w")) own.setLocalScale(own.localScale() - Vec3{1, 1, 1} * kKeyScaleStep);
    if (Input::getKey("s")) own.setLocalScale(own.localScale() + Vec3{1, 1, 1} * kKeyScaleStep);
}

void control3D::describe(ClassBuilder<control3D>& c) {
    c.field("parentCamera", &control3D::parentCamera);
}

}  // namespace brindle
