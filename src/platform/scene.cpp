/*
 * Creates, finds, updates and destroys the objects of one scene. objects_ owns them, while roots_
 * and live_ hold plain pointers into what it owns, so those two must be purged before anything is
 * freed. The frame passes walk live_ in creation order, and the searches walk the transform tree.
 * Destruction is delayed: queueDestroy notes an id, and processDestroys later runs the hooks,
 * detaches the objects and frees them.
 */
#include "platform/scene.hpp"

#include <algorithm>
#include <unordered_set>

#include "platform/check.hpp"
#include "platform/engine.hpp"

namespace brindle {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Unloading: every component is disabled and destroyed, roots in order, parents first.
    forEachObject([](GameObject& go) {
        for (auto& c : go.components_) c->runDestroy();
        go.activeInHierarchy_ = false;
    });
    // The plain pointers go before the objects they point to. All destroy hooks have run by now,
    // so each of them could still reach the other objects.
    live_.clear();
    roots_.clear();
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& go = *objects_.back();
    if (parent && !BRINDLE_CHECK(&parent->gameObject().scene() == this, "parent must be in the same scene"))
        parent = nullptr;  // made at the root instead
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
    } else {
        roots_.push_back(go.transform_);
    }
    // Comes after the linking above, because the object's active state depends on its parent.
    go.propagateActivation();
    return go;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(&t->gameObject());
    return out;
}

void Scene::activateLoaded() {
    building_ = false;
    // Every object's flags first, then the hooks of all roots in file order: an awake that looks
    // another object up by name or type finds it active wherever it sits in the file.
    std::vector<ObjectId> changed;
    for (Transform* t : roots_) t->gameObject().settleActivation(changed);
    GameObject::runActivationHooks(changed);
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // The stack is filled in reverse so that the first entry pops first. With roots A and B, and A
    // holding A1 and A2, the visits are A, A1, A2, B.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        fn(t->gameObject());
        // Children are read after fn returns, so the ones fn adds are visited too. For the same
        // reason fn must not free the object it is given.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
}

GameObject* Scene::findByName(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty() && !found) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        // Skips the children as well, since they are pushed only further down.
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (go.name() == name) found = &go;
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return found;
}

// For "/A/B/C" the root name is "A" and the rest "B/C". Root names may repeat: when one root has
// no match, or an inactive one that is not wanted, the next root of that name is tried.
GameObject* Scene::findByPath(std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* r : roots_) {
        if (r->gameObject().name() != rootName) continue;
        Transform* t = rest.empty() ? r : r->find(rest);
        if (t && (includeInactive || t->gameObject().activeInHierarchy())) return &t->gameObject();
    }
    return nullptr;
}

void Scene::runStarts() {
    // The count is fixed up front, so components added by a hook wait for the next pass. Indexing
    // is needed because such an addition can reallocate live_; nothing may shrink it during a
    // pass.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (!c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->runStart();
    }
}

void Scene::runUpdates() {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->runUpdate();
    }
}

void Scene::runGUI() {
    Gui& gui = Engine::current().gui();
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (!c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
        gui.setOwner(c->id().index);
        c->runGUI();
    }
}

void Scene::queueDestroy(Object& object) {
    object.destroyPending_ = true;
    // Keeps the id, not the pointer, so an object that is gone by the time the queue is processed
    // resolves to null and is skipped.
    pendingDestroy_.push_back(object.id());
}

void Scene::processDestroys() {
    if (pendingDestroy_.empty()) return;
    // onDestroy may destroy more; keep going until nothing is queued.
    std::unordered_set<const GameObject*> doomedObjects;
    bool loneComponents = false;
    while (!pendingDestroy_.empty()) {
        // The batch is moved out because the hooks below may append to pendingDestroy_, which
        // would break a loop running over it.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (ObjectId id : batch) {
            Object* o = detail::resolveObject(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (doomedObjects.contains(go)) continue;
                std::vector<Transform*> stack{go->transform_};
                while (!stack.empty()) {
                    Transform* t = stack.back();
                    stack.pop_back();
                    GameObject& g = t->gameObject();
                    doomedObjects.insert(&g);
                    for (auto& c : g.components_) c->runDestroy();
                    g.activeInHierarchy_ = false;
                    for (Transform* child : t->children_) stack.push_back(child);
                }
                auto& siblings = go->transform_->parent_ ? go->transform_->parent_->children_ : roots_;
                // Only detached here. The object stays allocated until the end, which keeps the
                // pointers in doomedObjects valid during later batches.
                std::erase(siblings, go->transform_);
                go->transform_->parent_ = nullptr;
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                c->runDestroy();
                loneComponents = true;
            }
        }
    }
    // Must precede both erasures below, because it reads destroyed_ through pointers to components
    // that they free.
    std::erase_if(live_, [](Component* c) { return c->destroyed_; });
    // Components destroyed on their own leave their object now.
    for (auto& go : objects_) {
        if (!loneComponents) break;
        if (doomedObjects.contains(go.get())) continue;
        std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    if (!doomedObjects.empty())
        std::erase_if(objects_,
                      [&](const std::unique_ptr<GameObject>& g) { return doomedObjects.contains(g.get()); });
}

Scene& currentScene() {
    return Engine::current().scenes().current();
}

}  // namespace brindle
