// Transform: position, rotation and scale of a GameObject relative to its parent, and the
// hierarchy (parent, ordered children). Every GameObject has exactly one, as its first component.
//
// Reparenting keeps the local values unless `worldPositionStays` is asked for. Rotations are
// quaternions with Euler-angle accessors in degrees (z, then x, then y).
#pragma once

#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace brindle {

enum class Space { Self, World };

class Transform final : public Component {
  public:
    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { position_ = p; }
    Quat localRotation() const { return rotation_; }
    void setLocalRotation(Quat q) { rotation_ = q.normalized(); }
    Vec3 localEulerAngles() const { return rotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { rotation_ = Quat::euler(degrees); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const;

    Mat4 localMatrix() const { return Mat4::trs(position_, rotation_, scale_); }
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorldMatrix().multiplyPoint3x4(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().multiplyPoint3x4(world); }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Turns by Euler angles (degrees) about the object's own axes or the world's.
    void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);

    Transform* parent() const { return parent_; }
    // A parent below this transform fails a check (check.hpp) and the parent stays as it was.
    void setParent(Transform* parent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform& ancestor) const;
    // A descendant by name path ("Panel/Title"); direct children first. Null when absent.
    Transform* find(std::string_view path) const;
    Transform& root();

    std::string typeName() const override { return "Transform"; }

  private:
    friend class GameObject;
    friend class Scene;
    Vec3 position_{};
    Quat rotation_{};
    Vec3 scale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace brindle
