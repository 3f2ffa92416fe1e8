// ColoringMenu's stereo viewer switch; the rest of the menu is in coloring_menu.cpp.
#include "base/log.hpp"
#include "colouring/coloring_menu.hpp"
#include "platform/input.hpp"
#include "shell/exit_menu.hpp"
#include "stereo/stereo_switch.hpp"

namespace brindle {

void ColoringMenu::switchARVR() {
    VRMode = !VRMode;
    // The stereo view hides the canvas with its Back button, so the back key is the only way out
    // of it; while the view is up the scene's exit hint must leave that key alone, or two presses
    // would quit the application from an exit hint nobody can see.
    if (exitMenu* exit = exitMenu::Current.get()) exit->setVRMode(VRMode);
    startRoutine(SwitcherXRSettings(VRMode, stereoDeviceFor(VRMode)));
}

Routine ColoringMenu::SwitcherXRSettings(bool isEnabled, std::string deviceName) {
    co_await switchXRDevice(isEnabled, std::move(deviceName));
    if (isEnabled)
        CameraGlass();
    else
        NormalCam();
}

void ColoringMenu::onGUI() {
    // Leaving turns VRMode off at once, so the later passes of the same frame do not leave twice.
    if (VRMode && Input::backKeyDown()) BackMenu();
}

void ColoringMenu::CameraGlass() {
    if (ARCanvas) ARCanvas->setActive(false);
    if (_arvrCamera)
        _arvrCamera->ActivateStereoscopicView();
    else
        logWarning("ColoringMenu: no stereo view in the scene");
}

void ColoringMenu::NormalCam() {
    if (ARCanvas) ARCanvas->setActive(true);
    if (_arvrCamera) _arvrCamera->DeactivateStereoscopicView();
}

}  // namespace brindle
