#include "shell/register_shell.hpp"

#include "platform/class_registry.hpp"
#include "shell/apps_version.hpp"
#include "shell/device_orientation.hpp"
#include "shell/exit_menu.hpp"
#include "shell/firebase_manager.hpp"
#include "shell/layouttools.hpp"
#include "shell/permission.hpp"
#include "shell/play_scene.hpp"
#include "shell/player_pref_module.hpp"
#include "shell/scene_controller.hpp"
#include "shell/splash.hpp"

namespace brindle {

namespace {
void addShellClasses(ClassRegistry& registry) {
    registry.add<splash>("splash");
    registry.add<permission>("permission");
    registry.add<PlayScene>("PlayScene");
    registry.add<SceneController>("SceneController");
    registry.add<layouttools>("layouttools");
    registry.add<FirebaseManager>("FirebaseManager");
    registry.add<exitMenu>("exitMenu");
    registry.add<DeviceOrientation>("DeviceOrientation");
    registry.add<AppsVersion>("AppsVersion");
    registry.add<PlayerPrefModule>("PlayerPrefModule");
}
}  // namespace

void registerShellClasses(ClassRegistry& registry) {
    registry.addGroup(addShellClasses);
}

}  // namespace brindle
