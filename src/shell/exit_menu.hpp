// Quitting with the back key pressed twice: the first press shows the exit hint for one second, a
// second press while it is up (once it has been up long enough) quits. It also holds the AR
// scene's stereo-view flag, which the stereo switch sets and the AR menu reads through `Current`:
// while it is set the back key belongs to the stereo view and this component leaves it alone,
// also for the rest of the frame in which the key switched the view off.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"

namespace brindle {

class exitMenu : public Component {
  public:
    // The most recently created exit component; reads null once its scene is gone.
    static inline Ref<exitMenu> Current;

    static constexpr const char* FIRST_LOG_KEY = "1stLog";
    // How long the hint stays up, and how long it must have been counted before a press quits.
    static constexpr float kHintSeconds = 1.0f;

    bool openExitMenu = false;
    float countExit = 0;
    Ref<GameObject> textureExit;

    bool VRMode() const { return _VRMode; }
    void setVRMode(bool on);

    // Bound to the hint's cancel button: closes the hint.
    void ExitApp();
    // Closes the hint one second of scene time after it starts.
    Routine ExitTextOff();

    static void describe(ClassBuilder<exitMenu>& c);

  protected:
    void awake() override { Current = this; }
    void onGUI() override;

  private:
    void closeHint();

    bool _VRMode = false;
    // The frame in which the flag last went from set to clear: its back key left the stereo view.
    std::optional<uint64_t> stereoLeftFrame_;
};

}  // namespace brindle
