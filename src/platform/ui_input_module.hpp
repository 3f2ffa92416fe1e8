// The interface input module: delivers presses of the first touch to buttons.
//
// Once per frame, in the Events phase (after the frame's input is applied and the Events hooks
// have run, before updates), it looks at the touch with finger id 0: when it begins, the topmost
// graphic under it (see Canvas for the order) decides which button it belongs to; when it ends on
// that same button, and the button still accepts clicks, the button's onClick runs. A cancelled
// touch clicks nothing. Each engine owns one module and runs it in every frame.
#pragma once

#include "platform/input.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace brindle::ui {

class Button;
class Graphic;

class InputModule {
  public:
    // The topmost graphic under a screen point (pixels from the bottom-left) that takes presses.
    static Graphic* hitTest(Vec2 screenPoint);
    // The button a press on `graphic` belongs to, or null.
    static Button* buttonFor(Graphic& graphic);

    // The frame's presses of `input`, against the current engine's scene.
    void processFrame(const Input& input);

  private:
    Ref<Button> pressed_;
};

}  // namespace brindle::ui
