// GameObject: a named node of a scene with a Transform and components.
//
// An object is active in the hierarchy when it and all its ancestors are active. setActive()
// calls awake/onEnable (parent before children, components in order) or onDisable (same order)
// at once, and stops the routines of every object that becomes inactive.
// destroy() takes effect at the end of the frame; until then the object is still there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/transform.hpp"

namespace brindle {

class Scene;

class GameObject final : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    // "Root/Child/Leaf", from the scene root.
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // A component already on an object fails a check (check.hpp) and stays where it is.
    Component& addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // This object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        auto all = getComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Creates an empty active object at the root of the current scene.
    static GameObject& create(std::string name);
    // The first active object of the current scene with this name, or with this path when the
    // argument holds a "/". Null when none.
    static GameObject* find(std::string_view nameOrPath);

  private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);

    template <class T>
    static void collectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (auto* c : go.getComponents<T>()) out.push_back(c);
        for (Transform* child : go.transform().children())
            collectInChildren<T>(child->gameObject(), includeInactive, out);
    }
    // Settles the hierarchy state of this subtree, then runs the hooks of the objects that
    // changed, so that every hook sees final flags on its children and parents.
    void propagateActivation();
    // The first pass: updates activeInHierarchy and appends the objects that flipped, in
    // pre-order (parent before children).
    void settleActivation(std::vector<ObjectId>& changed);
    // The second pass: awake/onEnable for objects now active, onDisable and routines stopped
    // for those now inactive, reading each object's state as it is when its turn comes.
    static void runActivationHooks(const std::vector<ObjectId>& changed);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Marks a GameObject (with its subtree) or a component for destruction at the end of the frame.
void destroy(Object* object);
inline void destroy(Object& object) {
    destroy(&object);
}

}  // namespace brindle
