// What the three model-turning components share: the turning area a single finger must be in, the
// one-finger drag that turns about the vertical axis, and the two-finger pinch reference that
// follows the fingers step by step.
//
// The drag is a small state machine on `moveObj`: armed (the start, and after any lifted finger)
// -> the first drag step takes the finger's position as `TouchBegin` and disarms -> each further
// step turns by the horizontal movement since the previous one. A cancelled touch does not re-arm,
// and a finger that leaves the turning area skips steps without re-arming, so coming back without
// lifting turns by the whole distance from the last position seen inside.
//
// The turning area is the screen less the strip along the right edge (0.342 x H wide) and the
// strip along the bottom edge (0.155 x H high), where the interface's side column and bottom bar
// lie. Pinches are not tested against it.
#pragma once

#include <optional>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace brindle {

class TouchManipulation : public Component {
  public:
    static constexpr float kRightStripOfHeight = 0.342f;
    static constexpr float kAreaHeightOfHeight = 0.845f;
    // Pixels of finger distance to the pinch step, and of the step to the scale.
    static constexpr float kPinchStepRate = 0.05f;
    static constexpr float kPinchScaleRate = 0.1f;

    // Whether a touch position (pixels from the bottom-left corner) lies in the turning area;
    // keeps the area it built in `boxs`.
    bool IsTouchInside(Vec2 TouchPos);

    Rect turningArea() const { return boxs; }

  protected:
    // Steps run at the start of every frame: with exactly one touch, the area test and, for a
    // moved touch inside the area, a drag step; a lifted finger re-arms the drag. Returns the
    // horizontal movement of the drag step in pixels, or nothing when there was none.
    std::optional<float> dragStep();
    // With exactly two touches that are just beginning (both, or one while the other moves):
    // takes the pinch reference.
    void takePinchReference();
    // With exactly two touches of which one moved: the pinch step, (reference distance - current
    // distance) x 0.05, after which the current distance is the reference.
    std::optional<float> pinchStep();

  private:
    bool FInsideList = false;
    Vec2 TouchBegin{};
    Vec2 jarakMove{};
    bool moveObj = true;
    float centerPointZoom1 = 0;
    float centerPointZoom2 = 0;
    Vec2 posTouch11{}, posTouch21{};
    Vec2 posTouch12{}, posTouch22{};
    float zoomSpeed = 0;
    Rect boxs{};
};

}  // namespace brindle
