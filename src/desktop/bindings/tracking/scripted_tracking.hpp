// Scripted tracking: image targets found and lost, and a camera picture shown, without a camera.
//
// For tests and scenario scripts. It does what a tracking session does for one report: places the
// targets where a picture would lie (target_placement.hpp), sets their aspect ratio, then raises
// found or lost; or hands a texture to the camera image renderers and the camera-region capture.
// The targets are those of the current scene whose databaseName() matches, inactive ones too.
//
//   findScriptedTarget("Card_Astronaut");                 // upright, 30 cm in front of the camera
//   loseScriptedTarget("Card_Astronaut");
#pragma once

#include <memory>
#include <string_view>

#include "desktop/bindings/tracking/target_placement.hpp"
#include "platform/camera.hpp"
#include "platform/texture.hpp"

namespace brindle::tracking {

struct ScriptedSighting {
    CameraSpacePose pose = facingCamera(0.3f);
    float printedWidth = 0.063f;        // a card
    float aspectRatio = 63.0f / 88.0f;  // width / height
};

// Places and finds the targets; `camera` null means the main camera (without one the targets are
// found where they are). Returns how many targets there were.
int findScriptedTarget(std::string_view name, const ScriptedSighting& sighting = {},
                       Camera* camera = nullptr);
int loseScriptedTarget(std::string_view name);

// Hands `texture` over as the live camera picture seen by `camera` (the main camera when null);
// returns how many camera image renderers got it (0 without a camera).
int showCameraImage(const std::shared_ptr<RenderTexture>& texture, Camera* camera = nullptr);

}  // namespace brindle::tracking
