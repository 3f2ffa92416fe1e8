/*
 * A press runs as a chain of coroutines: one requests the gallery save and waits for the answer,
 * then starts another that shows the notice. The stereo switch also works in two steps, setting
 * the mode at once and changing the view after the device switch. The mode is kept in
 * exitMenu::Current, not in this component, so without that instance a switch only logs a warning.
 */
#include "capture/share_ar_menu.hpp"

#include "ar_cards/menu_ar.hpp"
#include "base/log.hpp"
#include "capture/notice.hpp"
#include "capture/screenshot.hpp"
#include "platform/class_registry.hpp"
#include "platform/ui_text.hpp"
#include "shell/exit_menu.hpp"
#include "stereo/stereo_switch.hpp"

namespace brindle {

void ShareARmenu::describe(ClassBuilder<ShareARmenu>& c) {
    c.field("notif", &ShareARmenu::notif)
        .field("notifText", &ShareARmenu::notifText)
        .field("_arvrCamera", &ShareARmenu::_arvrCamera)
        .method("sharescreenshootfcn", &ShareARmenu::sharescreenshootfcn)
        .method("switchARVR", &ShareARmenu::switchARVR)
        .method("CameraGlass", &ShareARmenu::CameraGlass)
        .method("NormalCam", &ShareARmenu::NormalCam);
}

Routine ShareARmenu::PostScreenshot() {
    Result<Async<bool>> commit = sendScreenToGallery();
    // Without a request there is no answer to wait for, so this press ends with a log entry and no
    // notice.
    if (!commit) {
        logError("ShareARmenu: " + commit.error().message);
        co_return;
    }
    const bool saved = co_await commit.value();
    // Started as a routine of its own, so this one ends without waiting out the notice's 2
    // seconds.
    startRoutine(NotifController(saved));
}

Routine ShareARmenu::NotifController(bool ShowNotif) {
    co_await showNotice(notif, notifText, ShowNotif ? kSavedText : kFailedText, kNoticeSeconds);
}

void ShareARmenu::switchARVR() {
    exitMenu* exit = exitMenu::Current.get();
    if (!exit) {
        logWarning("ShareARmenu: no exit component holds the stereo mode");
        return;
    }
    const bool on = !exit->VRMode();
    // The flag is set before the routine starts, so a second press during the wait reads the new
    // value and switches back.
    exit->setVRMode(on);
    startRoutine(SwitcherXRSettings(on, stereoDeviceFor(on)));
}

Routine ShareARmenu::SwitcherXRSettings(bool isEnabled, std::string deviceName) {
    co_await switchXRDevice(isEnabled, std::move(deviceName));
    logWarning(isEnabled ? "True" : "False");
    // Follows the value passed at the press, not the flag as it stands after the wait.
    if (isEnabled)
        CameraGlass();
    else
        NormalCam();
}

void ShareARmenu::CameraGlass() {
    if (MenuAR* menu = MenuAR::current.get()) {
        if (menu->logo) menu->logo->setActive(false);
        if (menu->ARCanvas) menu->ARCanvas->setActive(false);
    }
    if (_arvrCamera)
        _arvrCamera->ActivateStereoscopicView();
    else
        logWarning("ShareARmenu: no stereo view in the scene");
}

void ShareARmenu::NormalCam() {
    if (MenuAR* menu = MenuAR::current.get()) {
        if (menu->ARCanvas) menu->ARCanvas->setActive(true);
        if (menu->logo) menu->logo->setActive(true);
    }
    if (_arvrCamera) _arvrCamera->DeactivateStereoscopicView();
}

}  // namespace brindle
