/*
 * Turns raw touches into two measures per frame, the horizontal drag in pixels and the pinch step,
 * and leaves it to the derived components to apply them to transforms. dragStep() carries state
 * between frames, so it needs to see every frame. takePinchReference() has to run before
 * pinchStep(), which then moves the reference along by itself.
 */
#include "interaction/touch_manipulation.hpp"

#include "platform/input.hpp"
#include "platform/screen.hpp"

namespace brindle {

bool TouchManipulation::IsTouchInside(Vec2 TouchPos) {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // On a 1920 x 1080 screen the area is 1550.64 wide and 912.6 high, so a touch 100 pixels above
    // the bottom edge, at 980 from the top, is outside.
    boxs = Rect{0, 0, width - kRightStripOfHeight * height, kAreaHeightOfHeight * height};
    // Touches count from the bottom-left corner, the area from the top-left.
    return boxs.contains({TouchPos.x, height - TouchPos.y});
}

std::optional<float> TouchManipulation::dragStep() {
    const int count = Input::touchCount();
    std::optional<float> turned;
    if (count == 1) {
        const Touch touch = Input::getTouch(0);
        FInsideList = IsTouchInside(touch.position);
        if (touch.phase == TouchPhase::Moved && FInsideList) {
            // An armed drag starts at the present position, so its first step returns 0 and not
            // nothing; moving on from x 300 to 310 then returns 10.
            if (moveObj) {
                moveObj = false;
                TouchBegin = touch.position;
            }
            jarakMove = touch.position - TouchBegin;
            TouchBegin = touch.position;
            turned = jarakMove.x;
        }
        if (touch.phase == TouchPhase::Ended) moveObj = true;
    } else if (count == 2) {
        // A finger that stays after a pinch starts a fresh drag, without a jump.
        if (Input::getTouch(0).phase == TouchPhase::Ended || Input::getTouch(1).phase == TouchPhase::Ended)
            moveObj = true;
    }
    return turned;
}

void TouchManipulation::takePinchReference() {
    if (Input::touchCount() != 2) return;
    const Touch first = Input::getTouch(0), second = Input::getTouch(1);
    const bool began0 = first.phase == TouchPhase::Began, began1 = second.phase == TouchPhase::Began;
    const bool moved0 = first.phase == TouchPhase::Moved, moved1 = second.phase == TouchPhase::Moved;
    // Two fingers that are both moving are left out, since pinchStep() carries the reference on
    // for them.
    if (!((began0 && began1) || (moved0 && began1) || (began0 && moved1))) return;
    posTouch11 = first.position;
    posTouch21 = second.position;
    centerPointZoom1 = centerPointZoom2 = (posTouch11 - posTouch21).length();
}

std::optional<float> TouchManipulation::pinchStep() {
    if (Input::touchCount() != 2) return std::nullopt;
    const Touch first = Input::getTouch(0), second = Input::getTouch(1);
    if (first.phase != TouchPhase::Moved && second.phase != TouchPhase::Moved) return std::nullopt;
    posTouch12 = first.position;
    posTouch22 = second.position;
    const float distance = (posTouch12 - posTouch22).length();
    centerPointZoom2 = distance;
    // Positive when the fingers close, so callers subtract it from the scale: going from 200 to
    // 180 pixels gives 1.
    zoomSpeed = (centerPointZoom1 - distance) * kPinchStepRate;
    centerPointZoom1 = distance;
    return zoomSpeed;
}

}  // namespace brindle
