// Small scene behaviours that place objects by the screen: at a world point a camera sees at a
// screen point given in fractions of the screen's width W and height H (pos3D, Position, PosTest),
// and an orthographic camera sized from its object's scale (SetAutoOrthographicSize). Screen points
// are pixels from the bottom-left corner.
#pragma once

#include "platform/camera.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace brindle {

// Before the first frame: the object's local position becomes the world point `mycam` sees at
// ((W - 0.309 H) / 2, 0.6 H), 2000 units deep: the middle of the screen left of the side column.
class pos3D : public Component {
  public:
    static constexpr float kSideColumnOfHeight = 0.309f, kHeightOfHeight = 0.6f, kDepth = 2000.0f;

    Ref<Camera> mycam;

    static void describe(ClassBuilder<pos3D>& c);

  protected:
    void start() override;
};

// Before the first frame: the object goes to the world point `mycam` sees at
// ((margin.x W + marginHeight.x H) / 2, margin.y H + marginHeight.y H), margin.z deep.
class Position : public Component {
  public:
    Vec3 margin{}, marginHeight{};
    Ref<Camera> mycam;

    static void describe(ClassBuilder<Position>& c);

  protected:
    void start() override;
};

// Every frame: as Position, without halving x: (margin.x W + marginHeight.x H,
// margin.y H + marginHeight.y H), margin.z deep, seen by `cam`.
class PosTest : public Component {
  public:
    Vec3 margin{}, marginHeight{};
    Ref<Camera> cam;

    static void describe(ClassBuilder<PosTest>& c);

  protected:
    void update() override;
};

// Every frame, when its object has a camera: orthographic size = 5 x the object's world y scale.
class SetAutoOrthographicSize : public Component {
  public:
    static constexpr float kSizePerScale = 5.0f;

    static void describe(ClassBuilder<SetAutoOrthographicSize>& c);

  protected:
    void update() override;
};

}  // namespace brindle
