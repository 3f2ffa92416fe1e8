/*
 * Turns a pose in the camera's frame into the target's world transform: the offset is rotated by
 * the camera before its position is added.
 */
#include "desktop/bindings/tracking/target_placement.hpp"

namespace brindle::tracking {

void placeTarget(Transform& target, const Transform& camera, const CameraSpacePose& pose,
                 float printedWidth) {
    const Quat cameraRotation = camera.rotation();
    target.setPosition(camera.position() + cameraRotation * pose.position);
    target.setRotation(cameraRotation * pose.rotation);
    target.setLocalScale({printedWidth, printedWidth, printedWidth});
}

}  // namespace brindle::tracking
