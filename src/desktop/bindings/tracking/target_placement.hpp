// Placing an image target where its printed picture lies, relative to the AR camera.
//
// A pose here is the target's placement in the AR camera's own frame, in the engine's conventions:
// x right, y up, z forward (the way the camera looks), left-handed, metres. The target's local
// frame is the one of image_target.hpp: the picture in the plane z = 0, x from -0.5 to +0.5, y from
// -0.5/a to +0.5/a, +y the top of the picture, so its local +z points into the paper and content
// standing on the picture stands at negative local z. The target's local scale becomes the printed
// width, so the unit square spans the picture; targets are meant to sit at the scene's root (or
// under unscaled parents).
//
//   placeTarget(target.transform(), arCamera.transform(), {rotation, position}, 0.063f);
#pragma once

#include "platform/math.hpp"
#include "platform/transform.hpp"

namespace brindle::tracking {

struct CameraSpacePose {
    Quat rotation;
    Vec3 position;
};

// The identity turn at `distance` metres straight ahead: the picture upright, facing the camera.
inline CameraSpacePose facingCamera(float distance) {
    return {Quat{}, {0.0f, 0.0f, distance}};
}

// World pose = the camera's pose (position and rotation, not its scale) x `pose`.
void placeTarget(Transform& target, const Transform& camera, const CameraSpacePose& pose, float printedWidth);

}  // namespace brindle::tracking
