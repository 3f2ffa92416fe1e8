// Keeps the back camera's picture upright on screen: when the screen turns, sets the camera-region
// capture component's flips and quarter turn for the new orientation and has it rebuild its
// camera textures. With the front camera nothing is changed. Sits on the capture's own object.
#pragma once

#include <memory>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/material.hpp"
#include "platform/screen.hpp"

namespace brindle {

class CameraRegionCapture;

class DeviceOrientation : public Component {
  public:
    bool FrontCamera = false;
    bool FlipX = false;
    bool FlipY = false;
    bool Rotate90 = false;
    bool FlipX_check = false;
    bool FlipY_check = false;
    bool Rotate90_check = false;
    ScreenOrientation Orient = ScreenOrientation::LandscapeLeft;
    bool Init = false;

    static void describe(ClassBuilder<DeviceOrientation>& c);

  protected:
    void start() override;
    void update() override;

  private:
    CameraRegionCapture* capture();

    std::shared_ptr<Material> CustomBackgroundMaterial;
};

}  // namespace brindle
