/*
 * Loads the scene named in a registered field when a binding asks; with an empty name the call
 * does nothing.
 */
#include "shell/scene_controller.hpp"

#include "platform/class_registry.hpp"
#include "platform/engine.hpp"

namespace brindle {

void SceneController::describe(ClassBuilder<SceneController>& c) {
    c.field("_NextSceneName", &SceneController::_NextSceneName)
        .method("GoToNextScene", &SceneController::GoToNextScene);
}

void SceneController::GoToNextScene() {
    if (!_NextSceneName.empty()) SceneManager::loadScene(_NextSceneName);
}

}  // namespace brindle
