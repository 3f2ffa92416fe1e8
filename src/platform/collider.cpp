/*
 * Casts rays against shapes by moving the ray into the object's local space, where a box is
 * axis-aligned and mesh vertices can be used as stored. The shared intersect does the conversion
 * both ways, and each shape supplies only intersectLocal, which returns a ray parameter rather
 * than a distance.
 */
#include "platform/collider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/class_registry.hpp"
#include "platform/transform.hpp"

namespace brindle {

std::optional<float> Collider::intersect(const Ray& ray) const {
    // Cast in local space, where the shape is simple, and measure the hit back in the world.
    Mat4 toLocal = transform().worldToLocalMatrix();
    Vec3 origin = toLocal.multiplyPoint3x4(ray.origin);
    // Not normalised, so the local parameter still counts in lengths of the world direction.
    Vec3 direction = toLocal.multiplyVector(ray.direction);
    auto t = intersectLocal(origin, direction);
    if (!t) return std::nullopt;
    // Measuring between world points gives a true distance whatever the scale or ray length. With
    // scale 2 and a unit box, a ray from z = -5 along +z starts locally at -2.5 with step 0.5,
    // hits -0.5 at t = 4, and the world hit at z = -1 is 4 away.
    Vec3 hit = transform().transformPoint(origin + direction * *t);
    return (hit - ray.origin).length();
}

void Collider::describe(ClassBuilder<Collider>& c) {
    c.property<bool>("enabled", &Collider::enabled, &Collider::setEnabled);
}

std::optional<float> BoxCollider::intersectLocal(Vec3 origin, Vec3 direction) const {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const Vec3 lo = center_ - size_ * 0.5f;
    const Vec3 hi = center_ + size_ * 0.5f;
    const float mins[3] = {lo.x, lo.y, lo.z};
    const float maxs[3] = {hi.x, hi.y, hi.z};
    // Starting at 0 makes an origin inside the box hit at 0, and rejects a box behind the ray,
    // whose tFar is negative.
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it must already lie between
        // them; this also avoids dividing by zero.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < mins[axis] || o[axis] > maxs[axis]) return std::nullopt;
            continue;
        }
        float t1 = (mins[axis] - o[axis]) / d[axis];
        float t2 = (maxs[axis] - o[axis]) / d[axis];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    return tNear;
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    c.field("center", &BoxCollider::center_).field("size", &BoxCollider::size_);
}

std::optional<float> MeshCollider::intersectLocal(Vec3 origin, Vec3 direction) const {
    if (!mesh_) return std::nullopt;
    const auto& p = mesh_->positions();
    const auto& idx = mesh_->indices();
    std::optional<float> nearest;
    // Möller-Trumbore, both faces count.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        Vec3 e1 = b - a, e2 = c - a;
        Vec3 h = Vec3::cross(direction, e2);
        float det = Vec3::dot(e1, h);
        // Near zero, the ray is parallel to the triangle or the triangle has no area. The sign is
        // ignored so that back faces count too.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1.0f / det;
        Vec3 s = origin - a;
        float u = Vec3::dot(s, h) * inv;
        if (u < 0 || u > 1) continue;
        Vec3 q = Vec3::cross(s, e1);
        float v = Vec3::dot(direction, q) * inv;
        if (v < 0 || u + v > 1) continue;
        float t = Vec3::dot(e2, q) * inv;
        // Triangles come in index order, not by distance, so all are tested and the smallest t not
        // behind the origin is kept.
        if (t >= 0 && (!nearest || t < *nearest)) nearest = t;
    }
    return nearest;
}

void MeshCollider::describe(ClassBuilder<MeshCollider>& c) {
    c.field("mesh", &MeshCollider::mesh_);
}

}  // namespace brindle
