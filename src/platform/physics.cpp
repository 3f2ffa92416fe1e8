/*
 * Tests every collider found and keeps the closest accepted hit.
 */
#include "platform/physics.hpp"

#include "platform/scene.hpp"

namespace brindle {

std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> nearest;
    for (Collider* c : findObjectsOfType<Collider>()) {
        if (!c->enabled() || (layerMask & (1 << c->gameObject().layer())) == 0) continue;
        auto d = c->intersect(ray);
        // A hit exactly at maxDistance counts; of two equally distant hits, the first found stays.
        if (!d || *d > maxDistance || (nearest && *d >= nearest->distance)) continue;
        nearest = RaycastHit{c, ray.pointAt(*d), *d};
    }
    return nearest;
}

}  // namespace brindle
