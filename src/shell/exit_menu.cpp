#include "shell/exit_menu.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/settings.hpp"
#include "platform/time.hpp"

namespace brindle {

void exitMenu::describe(ClassBuilder<exitMenu>& c) {
    c.field("textureExit", &exitMenu::textureExit)
        .field("_VRMode", &exitMenu::_VRMode)
        .method("ExitApp", &exitMenu::ExitApp);
}

// Runs in every interface pass (at least two a frame), so the counter passes one second before
// the first hint's one second of scene time is over: a second press in that gap quits.
void exitMenu::setVRMode(bool on) {
    if (_VRMode && !on) stereoLeftFrame_ = Time::frameCount();
    _VRMode = on;
}

void exitMenu::onGUI() {
    const bool stereoKey = _VRMode || stereoLeftFrame_ == Time::frameCount();
    if (Input::backKeyDown() && !stereoKey) {
        if (!openExitMenu) {
            openExitMenu = true;
            countExit = 0;
        } else if (countExit > kHintSeconds) {
            // The caution panel of the scene chooser shows again at the next start.
            SettingsStore::current().deleteKey(FIRST_LOG_KEY);
            logInfo("back pressed twice: quitting");
            quitApplication();
        }
    }
    if (!openExitMenu) return;
    if (countExit < kHintSeconds) countExit += Time::deltaTime();
    if (textureExit) textureExit->setActive(true);
    startRoutine(ExitTextOff());
}

Routine exitMenu::ExitTextOff() {
    co_await seconds(kHintSeconds);
    closeHint();
}

void exitMenu::ExitApp() {
    if (openExitMenu) closeHint();
}

void exitMenu::closeHint() {
    openExitMenu = false;
    if (textureExit) textureExit->setActive(false);
    countExit = 0;
}

}  // namespace brindle
