// control3D: turns a camera pivot and zooms its own object by touch and keys, where one model is
// viewed alone.
//
// A one-finger drag inside the turning area turns `parentCamera` (the pivot above the viewing
// camera) about its vertical axis, one degree per pixel of horizontal movement (a drag to the
// right turns by a negative angle). A pinch grows its own object by 0.005 per pixel that the
// fingers spread, while its x scale is within 0.5 to 2; every frame the scale is then brought back
// into those bounds. Held keys, after the bounds: "d" and "a" turn the pivot by -10 and 10
// degrees, "w" and "s" take 0.1 from or add 0.1 to each scale axis (so a key may carry the scale
// past a bound until the next frame). Becoming active or inactive shows the object at scale 1 and
// unrotated; the pivot keeps its angle.
#pragma once

#include "interaction/touch_manipulation.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class control3D : public TouchManipulation {
  public:
    static constexpr float kMinScale = 0.5f, kMaxScale = 2.0f;
    static constexpr float kKeyTurnDegrees = 10.0f, kKeyScaleStep = 0.1f;

    Ref<Transform> parentCamera;

    static void describe(ClassBuilder<control3D>& c);

  protected:
    void onEnable() override { resetModel(); }
    void onDisable() override { resetModel(); }
    void update() override;

  private:
    void resetModel();
};

}  // namespace brindle
