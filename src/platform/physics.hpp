// Ray casts against the colliders of the current scene, for pointer presses on 3D objects.
//
//   if (auto hit = raycast(Camera::main()->screenPointToRay(touch.position))) select(hit->collider);
#pragma once

#include <limits>
#include <optional>

#include "platform/collider.hpp"
#include "platform/ray.hpp"

namespace brindle {

inline constexpr int kAllLayers = ~0;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

// The nearest hit among the enabled colliders of active objects whose layer is in `layerMask`.
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                  int layerMask = kAllLayers);

}  // namespace brindle
