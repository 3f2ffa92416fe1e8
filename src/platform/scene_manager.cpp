/*
 * Replaces the running scene in two steps. A request stores only a scene name in pending_, and
 * applyPendingLoad later hands that name to loadNow, which builds the new scene beside the old one
 * and swaps them only if building succeeds. Requests by position become names first, so both kinds
 * share one slot.
 */
#include "platform/scene_manager.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "platform/engine.hpp"

namespace brindle {

SceneManager::SceneManager() : current_(std::make_unique<Scene>("", -1)) {}
SceneManager::~SceneManager() = default;

void SceneManager::loadScene(std::string_view name) {
    Engine::current().scenes().requestLoad(name);
}
void SceneManager::loadScene(int buildIndex) {
    Engine::current().scenes().requestLoad(buildIndex);
}

int SceneManager::buildIndexOf(std::string_view name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

void SceneManager::requestLoad(std::string_view name) {
    pending_ = std::string(name);
}

void SceneManager::requestLoad(int buildIndex) {
    // With three scenes, 0 to 2 pass; 3 is logged and leaves an earlier pending request in place.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logError("no scene at build position " + std::to_string(buildIndex));
        return;
    }
    pending_ = buildList_[static_cast<size_t>(buildIndex)];
}

bool SceneManager::loadNow(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        logError("scene '" + name + "' is not in the build's scene list");
        return false;
    }
    auto next = std::make_unique<Scene>(name, index);
    next->beginBuilding();
    if (builder_ && !builder_(*next)) {
        logError("scene '" + name + "' could not be built; staying in '" + current_->name() + "'");
        return false;
    }
    // The old scene unloads (onDisable/onDestroy) after the new one is built and before it wakes.
    std::swap(current_, next);
    // After the swap next owns the old scene, so this destroys it while current_ already holds the
    // new one.
    next.reset();
    ++loadCount_;
    if (Engine* e = Engine::currentOrNull()) e->time().sceneStartTime = e->time().time;
    current_->activateLoaded();
    return true;
}

void SceneManager::applyPendingLoad() {
    if (!pending_) return;
    // The slot is emptied before loading, so a request made while the load runs stays pending for
    // the next call.
    std::string name = std::move(*pending_);
    pending_.reset();
    loadNow(name);
}

}  // namespace brindle
