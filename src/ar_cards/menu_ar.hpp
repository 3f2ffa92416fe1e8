// The class-wide state of the AR scene menu `MenuAR` that the rest of the AR scene reads:
// `mutes` (the user switched sound off; narration is skipped) and the menu's other static
// fields. The menu's behaviour (panels, side bar, character chooser, sound switch) is built
// with the AR scene menu and joins this class; until then these fields keep their defaults.
#pragma once

namespace brindle {

class MenuAR {
  public:
    static inline bool open = false;
    static inline bool mutes = false;
    static inline bool startReady = false;
};

}  // namespace brindle
