// controlColoring: turns and zooms every model of the colouring scene by touch.
//
// A one-finger drag inside the turning area turns every element of `MC.Object3dList` itself by
// one degree per pixel of horizontal movement (negative to the right). A pinch works on the
// models' parents, as control3D's does on its object: 0.005 per pixel that the fingers spread,
// measured from the pinch reference and then step to step, applied while the x scale of the
// parent of element 0 is within 0.3 to 3; every frame, when that parent is outside the bounds,
// every parent is set to the nearer bound. Becoming active shows every model at scale 1 and
// unrotated (the parents keep their scale). `MC.Object3dList` must hold element 0.
#pragma once

#include "interaction/touch_manipulation.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class ColoringMenu;

class controlColoring : public TouchManipulation {
  public:
    static constexpr float kMinScale = 0.3f, kMaxScale = 3.0f;

    Ref<ColoringMenu> MC;

    static void describe(ClassBuilder<controlColoring>& c);

  protected:
    void onEnable() override;
    void start() override;
    void update() override;

  private:
    Transform* firstParent() const;
    void setParentScales(float s) const;
};

}  // namespace brindle
