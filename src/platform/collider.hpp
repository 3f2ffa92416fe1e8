// Colliders: shapes that pointer presses and ray casts hit (no dynamics, no contacts).
//
// A BoxCollider is a box in its object's local space (centre, size), turned and scaled with the
// object; a MeshCollider uses a mesh's triangles the same way. raycast() (physics.hpp) tests the
// enabled colliders of active objects.
#pragma once

#include <memory>
#include <optional>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/mesh.hpp"
#include "platform/ray.hpp"

namespace brindle {

class Collider : public Component {
  public:
    // Distance along the ray to the first hit of this shape, if any (ignores `enabled`).
    std::optional<float> intersect(const Ray& ray) const;

    static void describe(ClassBuilder<Collider>& c);

  protected:
    Collider() = default;
    // The first hit of a ray given in the object's local space, as a local ray parameter.
    virtual std::optional<float> intersectLocal(Vec3 origin, Vec3 direction) const = 0;
};

class BoxCollider final : public Collider {
  public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c) { center_ = c; }
    Vec3 size() const { return size_; }
    void setSize(Vec3 s) { size_ = s; }

    static void describe(ClassBuilder<BoxCollider>& c);

  private:
    std::optional<float> intersectLocal(Vec3 origin, Vec3 direction) const override;
    Vec3 center_{};
    Vec3 size_{1, 1, 1};
};

class MeshCollider final : public Collider {
  public:
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    static void describe(ClassBuilder<MeshCollider>& c);

  private:
    std::optional<float> intersectLocal(Vec3 origin, Vec3 direction) const override;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace brindle
