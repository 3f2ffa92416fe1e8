// controlAR: turns and zooms every character model of the AR scene by touch, on the cards and in
// the library view alike, by working on each model's parent (its card holder or library slot).
//
// A one-finger drag inside the turning area turns the parent of every element of
// `MC.object3dList`, in array order, by one degree per pixel of horizontal movement (negative to
// the right). A pinch, each frame with two touches of which one moved, takes 0.0025 per pixel
// that the fingers closed in that frame (by the engine's per-touch movement) from each scale axis
// of every element's parent and keeps each axis within 0.5 to 3. The work is done once per
// element, so two models under one parent turn and scale it twice.
#pragma once

#include "interaction/touch_manipulation.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class MainControl;

class controlAR : public TouchManipulation {
  public:
    static constexpr float kMinScale = 0.5f, kMaxScale = 3.0f;
    static constexpr float kPinchRate = 0.0025f;

    Ref<MainControl> MC;

    static void describe(ClassBuilder<controlAR>& c);

  protected:
    void update() override;
};

}  // namespace brindle
