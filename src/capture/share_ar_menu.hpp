// The AR scene's screenshot button: the whole screen into the photo gallery, then a notice for 2
// seconds saying whether it was kept. Each press is its own capture; notices may overlap, and
// each hides the panel 2 seconds after its own start.
//
// It is also the AR scene's stereo viewer switch (the "VR" button, and MenuAR on the same object
// when the back key or the colouring button leaves the mode). The mode is exitMenu::Current's
// flag, set at once; two frames later (stereo_switch.hpp) the stereo view `_arvrCamera` is shown
// with the menu's logo and canvas hidden, or hidden with them shown again.
#pragma once

#include <string>

#include "ar_cards/stereo_view_switch.hpp"

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "platform/ui_text.hpp"
#include "stereo/arvr_camera.hpp"

namespace brindle {

class ShareARmenu : public Component, public StereoViewSwitch {
  public:
    static constexpr double kNoticeSeconds = 2.0;
    static constexpr const char* kSavedText = "Image has been saved";
    static constexpr const char* kFailedText = "Image has fail to saved";

    Ref<GameObject> notif;
    Ref<ui::Text> notifText;
    Ref<ARVRCamera> _arvrCamera;

    void sharescreenshootfcn() { startRoutine(PostScreenshot()); }
    Routine PostScreenshot();
    Routine NotifController(bool ShowNotif);

    void switchARVR() override;
    Routine SwitcherXRSettings(bool isEnabled, std::string deviceName);
    void CameraGlass();
    void NormalCam();

    static void describe(ClassBuilder<ShareARmenu>& c);
};

}  // namespace brindle
