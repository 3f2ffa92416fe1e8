#include "platform/game_object.hpp"

#include <cassert>

#include "platform/check.hpp"
#include "platform/scene.hpp"

namespace brindle {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    // Names from the object up, joined once: prepending one name at a time copies the path once
    // per level, which is quadratic in a deep tree.
    std::vector<const std::string*> names{&name_};
    size_t length = name_.size();
    for (const Transform* t = transform_->parent(); t; t = t->parent()) {
        names.push_back(&t->gameObject().name());
        length += names.back()->size() + 1;
    }
    std::string p;
    p.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) p += '/';
        p += **it;
    }
    return p;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    assert(component && "addComponent needs a component");
    // Already placed on an object, which owns it: leave it there.
    if (!BRINDLE_CHECK(!component->gameObject_, "a component belongs to one object"))
        return *component.release();
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->registerComponent(c);
    if (activeInHierarchy_ && !scene_->building()) {
        c.runAwake();
        c.refreshEnabledState();
    }
    return c;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    propagateActivation();
}

void GameObject::propagateActivation() {
    if (scene_->building()) return;
    std::vector<ObjectId> changed;
    settleActivation(changed);
    runActivationHooks(changed);
}

void GameObject::settleActivation(std::vector<ObjectId>& changed) {
    // Iterative pre-order walk: only objects whose state flips, and nothing below an object
    // that is inactive itself (its subtree stays inactive whatever the parent does).
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        const Transform* p = go->transform_->parent();
        bool target = go->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
        if (target == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = target;
        changed.push_back(go->id());
        const auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

void GameObject::runActivationHooks(const std::vector<ObjectId>& changed) {
    // Parent before children, components in order. Hooks may change the tree; each step re-reads
    // the live state, so a nested change is never undone.
    for (ObjectId id : changed) {
        auto* go = static_cast<GameObject*>(detail::resolveObject(id));
        if (!go) continue;
        const size_t n = go->components_.size();
        for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.destroyed_) continue;
            if (go->activeInHierarchy_) {
                c.runAwake();
            } else {
                c.stopAllRoutines();
            }
            c.refreshEnabledState();
        }
    }
}

GameObject& GameObject::create(std::string name) {
    return currentScene().createObject(std::move(name));
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    Scene& s = currentScene();
    return nameOrPath.find('/') != std::string_view::npos ? s.findByPath(nameOrPath, false)
                                                          : s.findByName(nameOrPath, false);
}

void destroy(Object* object) {
    if (!object || object->destroyPending()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->scene().queueDestroy(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (!BRINDLE_CHECK(!dynamic_cast<Transform*>(c), "a Transform goes with its GameObject")) return;
        c->gameObject().scene().queueDestroy(*c);
    }
}

}  // namespace brindle
