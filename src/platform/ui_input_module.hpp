// The interface input module: delivers presses of the first touch to buttons.
//
// Once per frame, in the Events phase (after the frame's input is applied, before updates), it
// looks at the touch with finger id 0: when it begins, the topmost graphic under it (see
// Canvas for the order) decides which button it belongs to; when it ends on that same button,
// and the button still accepts clicks, the button's onClick runs. A cancelled touch clicks
// nothing. Each engine gets one module, installed by the first Canvas or Button that wakes.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace brindle::ui {

class Button;
class Graphic;

class InputModule {
  public:
    static void ensureInstalled();
    // The topmost graphic under a screen point (pixels from the bottom-left) that takes presses.
    static Graphic* hitTest(Vec2 screenPoint);
    // The button a press on `graphic` belongs to, or null.
    static Button* buttonFor(Graphic& graphic);

    void processFrame();

  private:
    Ref<Button> pressed_;
};

}  // namespace brindle::ui
