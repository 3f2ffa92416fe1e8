// Scene: owns its GameObjects (and through them their components) and runs the per-frame
// passes over them. One scene is loaded at a time (SceneManager); loading another replaces it
// whole at the end of the frame. Class-wide (static) fields of components are untouched by it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.hpp"

namespace brindle {

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Disables and destroys every object (onDisable, then onDestroy).
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // New objects are active; under a parent they join its hierarchy state. A parent of another
    // scene fails a check (check.hpp) and the object is made at the root.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // While building a scene from a file nothing is awoken; activateLoaded() then settles the
    // active state of every object and only after that runs awake/onEnable over the whole tree
    // (roots in order, parents before children), once every object and reference exists.
    void beginBuilding() { building_ = true; }
    void endBuilding() { building_ = false; }
    void activateLoaded();
    // Wakes a subtree built while the scene was building (copies, prefab instances).
    void activateSubtree(GameObject& root) { root.propagateActivation(); }
    bool building() const { return building_; }

    // Frame passes, in frame order.
    void runStarts();
    void runUpdates();
    void runGUI();
    void processDestroys();

    void queueDestroy(Object& object);

    // Depth-first over all objects (roots in order), inactive ones too.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    // Active-first search helpers used by the static finders.
    GameObject* findByName(std::string_view name, bool includeInactive) const;
    GameObject* findByPath(std::string_view path, bool includeInactive) const;

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void registerComponent(Component& c) { live_.push_back(&c); }
    void destroyNow(GameObject& go);
    void destroyNow(Component& c);

    std::string name_;
    int buildIndex_;
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> live_;  // update order: order of creation
    std::vector<ObjectId> pendingDestroy_;
    bool liveDirty_ = false;
};

Scene& currentScene();

template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    currentScene().forEachObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (auto* c : go.getComponents<T>()) out.push_back(c);
    });
    return out;
}

template <class T>
T* findObjectOfType(bool includeInactive = false) {
    auto all = findObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace brindle
