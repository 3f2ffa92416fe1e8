/*
 * Connects the names under which the shell's components are registered to their C++ types. The
 * public function hands the registry one group function, and that function adds the classes one by
 * one. A new shell component needs its header included above and its own line in the group.
 */
#include "shell/register_shell.hpp"

#include "platform/class_registry.hpp"
#include "shell/apps_version.hpp"
#include "shell/back_card_menu.hpp"
#include "shell/device_orientation.hpp"
#include "shell/exit_menu.hpp"
#include "shell/firebase_manager.hpp"
#include "shell/layouttools.hpp"
#include "shell/model_pinch.hpp"
#include "shell/object_switches.hpp"
#include "shell/parental_gate.hpp"
#include "shell/permission.hpp"
#include "shell/play_scene.hpp"
#include "shell/player_pref_module.hpp"
#include "shell/scene_controller.hpp"
#include "shell/scene_links.hpp"
#include "shell/screen_placement.hpp"
#include "shell/splash.hpp"
#include "shell/world_custom_button.hpp"

namespace brindle {

namespace {
void addShellClasses(ClassRegistry& registry) {
    // Each string repeats the class name exactly, odd spelling and capitals included. The name and
    // the type argument are separate, so renaming a class in C++ does not change the registered
    // name by itself; keep the string as long as something still looks the class up by it.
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
    registry.add<OnActive>("OnActive");
    registry.add<closeOther>("closeOther");
    registry.add<SetActiveModule>("SetActiveModule");
    registry.add<ObjectOff>("ObjectOff");
    registry.add<backGallery>("backGallery");
    registry.add<WorldCustomButton>("WorldCustomButton");
    registry.add<linkScript>("linkScript");
    registry.add<objectLink>("objectLink");
    registry.add<ParentalGate>("ParentalGate");
    registry.add<backCardMenu>("backCardMenu");
    registry.add<pos3D>("pos3D");
    registry.add<Position>("Position");
    registry.add<PosTest>("PosTest");
    registry.add<SetAutoOrthographicSize>("SetAutoOrthographicSize");
    registry.add<Rottttt>("Rottttt");
    registry.add<checkchild>("checkchild");
}
}  // namespace

void registerShellClasses(ClassRegistry& registry) {
    // Passing the function instead of calling it leaves it to the registry whether the group runs,
    // which is how a repeated registration can be ignored.
    registry.addGroup(addShellClasses);
}

}  // namespace brindle
