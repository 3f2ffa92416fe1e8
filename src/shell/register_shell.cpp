#include "shell/register_shell.hpp"

#include "shell/firebase_manager.hpp"
#include "shell/layouttools.hpp"
#include "shell/permission.hpp"
#include "shell/play_scene.hpp"
#include "shell/scene_controller.hpp"
#include "shell/splash.hpp"

namespace brindle {

void registerShellClasses(ClassRegistry& registry) {
    if (registry.find("splash")) return;
    registry.add<splash>("splash");
    registry.add<permission>("permission");
    registry.add<PlayScene>("PlayScene");
    registry.add<SceneController>("SceneController");
    registry.add<layouttools>("layouttools");
    registry.add<FirebaseManager>("FirebaseManager");
}

}  // namespace brindle
