/*
 * Stores local values only and works out world ones by walking the parent_ links on each call, so
 * a change to an ancestor shows at the next read. A transform without a parent sits in its scene's
 * roots_ list instead of a parent's children_, and sibling order and reparenting treat the two
 * lists alike. setParent() keeps parent_ and these lists in step.
 */
#include "platform/transform.hpp"

#include <algorithm>
#include <cassert>

#include "platform/check.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace brindle {

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(position_) : position_;
}

void Transform::setPosition(Vec3 world) {
    position_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat q = rotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->rotation_ * q;
    return q;
}

// World rotation is parent times local, so the parent's inverse goes on the left to recover the
// local part.
void Transform::setRotation(Quat world) {
    rotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate under a rotated,
// unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = scale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::scale(p->scale_, s);
    return s;
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat r = Quat::euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left for the world's.
        rotation_ = (rotation_ * r).normalized();
    } else {
        Quat world = rotation();
        setRotation(r * world);
    }
}

Transform& Transform::child(int index) const {
    assert(index >= 0 && index < childCount() && "child index out of range");
    return *children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().scene().roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : gameObject().scene().roots_;
    std::erase(list, this);
    // Clamped after the removal, so the index counts the other siblings: among three, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no backtracking: if only the second "A"
        // holds "B", "A/B" gives null. An empty path returns this transform.
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf() also counts the transform itself, so parenting to itself is refused too.
    if (!BRINDLE_CHECK(!parent || !parent->isChildOf(*this), "a transform cannot become its own descendant"))
        return;
    Vec3 worldPos;
    Quat worldRot;
    Vec3 worldScale;
    // World values must be read before parent_ changes, since they are derived through it.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    Scene& scene = gameObject().scene();
    auto& from = parent_ ? parent_->children_ : scene.roots_;
    std::erase(from, this);
    parent_ = parent;
    auto& to = parent_ ? parent_->children_ : scene.roots_;
    to.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // Where the new parent's scale is 0 on an axis, the world scale is kept as the local one
        // instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        scale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    gameObject().propagateActivation();
}

}  // namespace brindle
