// ColoringMenu's stereo viewer switch; the rest of the menu is in coloring_menu.cpp.
#include "base/log.hpp"
#include "colouring/coloring_menu.hpp"
#include "stereo/stereo_switch.hpp"

namespace brindle {

void ColoringMenu::switchARVR() {
    VRMode = !VRMode;
    startRoutine(SwitcherXRSettings(VRMode, stereoDeviceFor(VRMode)));
}

Routine ColoringMenu::SwitcherXRSettings(bool isEnabled, std::string deviceName) {
    co_await switchXRDevice(isEnabled, std::move(deviceName));
    if (isEnabled)
        CameraGlass();
    else
        NormalCam();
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
