// How the AR scene menu leaves the stereo viewer mode: the screenshot and stereo controller on
// the menu's own object implements this, so the menu does not depend on the capture code.
#pragma once

namespace brindle {

class StereoViewSwitch {
  public:
    virtual ~StereoViewSwitch() = default;
    // Flips the mode (exitMenu::Current's flag) at once; the view follows two frames later.
    virtual void switchARVR() = 0;
};

}  // namespace brindle
