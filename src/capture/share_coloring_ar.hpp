// The colouring scene's screenshot buttons: as the AR scene's (ShareARmenu), one with a click
// sound played before the capture and one without, and each answer is written to the log.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

class AudioSource;

class ShareColoringAR : public Component {
  public:
    static constexpr double kNoticeSeconds = 2.0;
    static constexpr const char* kSavedText = "Image has been saved";
    static constexpr const char* kFailedText = "Image has fail to saved";

    Ref<GameObject> notif;
    Ref<ui::Text> notifText;

    void screenShootFunction(AudioSource* audioData);
    void screenshootcoloring() { startRoutine(PostScreenshot()); }
    Routine PostScreenshot();
    Routine NotifController(bool ShowNotif);

    static void describe(ClassBuilder<ShareColoringAR>& c);
};

}  // namespace brindle
