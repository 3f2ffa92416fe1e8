// Scene loading by name or by build position.
//
// The build's scene list names the scenes in build order (position 0 is the start scene). A
// builder turns a scene name into a filled Scene (the scene-file loader in the application,
// code in tests). loadScene() only records the request: the engine replaces the whole scene at
// the end of the frame, and the last request of a frame wins.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.hpp"

namespace brindle {

class SceneManager {
  public:
    // Fills `scene` (already named and numbered, building) with its objects; false on failure.
    using SceneBuilder = std::function<bool(Scene& scene)>;

    SceneManager();
    ~SceneManager();

    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void setBuilder(SceneBuilder builder) { builder_ = std::move(builder); }

    // Static forms act on the current engine.
    static void loadScene(std::string_view name);
    static void loadScene(int buildIndex);

    void requestLoad(std::string_view name);
    void requestLoad(int buildIndex);
    bool hasPendingLoad() const { return pending_.has_value(); }
    const std::optional<std::string>& pendingLoad() const { return pending_; }
    // Replaces the current scene now; false (and the old scene stays) when the name is unknown
    // or building fails.
    bool loadNow(const std::string& name);
    void applyPendingLoad();

    Scene& current() { return *current_; }
    int buildIndexOf(std::string_view name) const;
    // Loads counted since start (tests and scenario dumps read it).
    int loadCount() const { return loadCount_; }

  private:
    std::vector<std::string> buildList_;
    SceneBuilder builder_;
    std::unique_ptr<Scene> current_;
    std::optional<std::string> pending_;
    int loadCount_ = 0;
};

}  // namespace brindle
