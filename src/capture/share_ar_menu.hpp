// The AR scene's screenshot button: the whole screen into the photo gallery, then a notice for 2
// seconds saying whether it was kept. Each press is its own capture; notices may overlap, and
// each hides the panel 2 seconds after its own start.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

class ShareARmenu : public Component {
  public:
    static constexpr double kNoticeSeconds = 2.0;
    static constexpr const char* kSavedText = "Image has been saved";
    static constexpr const char* kFailedText = "Image has fail to saved";

    Ref<GameObject> notif;
    Ref<ui::Text> notifText;

    void sharescreenshootfcn() { startRoutine(PostScreenshot()); }
    Routine PostScreenshot();
    Routine NotifController(bool ShowNotif);

    static void describe(ClassBuilder<ShareARmenu>& c);
};

}  // namespace brindle
