// Small scene behaviours of the colouring models: Rottttt scales a model by a two-finger pinch
// (0.0025 per pixel that the fingers spread in a frame, each axis kept within 0.5 to 2) and, on an
// object tagged "armewarnai", shows the model unscaled and unturned before the first frame;
// checkchild logs the names of the objects below it tagged "apeu", inactive ones included.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"

namespace brindle {

class Rottttt : public Component {
  public:
    static constexpr const char* RESET_TAG = "armewarnai";
    static constexpr float kPinchRate = 0.0025f, kMinScale = 0.5f, kMaxScale = 2.0f;

    Ref<Transform> objRotate;

    static void describe(ClassBuilder<Rottttt>& c);

  protected:
    void start() override;
    void update() override;
};

class checkchild : public Component {
  public:
    static constexpr const char* LOGGED_TAG = "apeu";

    static void describe(ClassBuilder<checkchild>& c);

  protected:
    void start() override;
};

}  // namespace brindle
