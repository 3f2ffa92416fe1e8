// Scripted tracking: image targets found and lost, and a camera picture shown, without a camera.
//
// For tests and scenario scripts. It does what a tracking session does for one report: places the
// targets where a picture would lie (target_placement.hpp), sets their aspect ratio, then raises
// found or lost; or hands a texture to the camera image renderers and the camera-region capture.
// The targets are those of the current scene whose databaseName() matches, inactive ones too.
//
//   findScriptedTarget("Card_Astronaut");                 // upright, 30 cm in front of the camera
//   loseScriptedTarget("Card_Astronaut");
//
// ScriptedTracker plays a tracker's frame-by-frame word on a target (seen, predicted, lost)
// through the drawing rule the tracking session applies (drawing_rule.hpp).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/bindings/tracking/drawing_rule.hpp"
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

// One camera frame at a time, as the tracking session applies its tracker's verdicts: Seen and
// Predicted keep the targets found (Lost loses them), a target is placed only at a pose it is
// drawn at, and its content is shown or hidden by the drawing rule. Returns how many targets
// there were.
class ScriptedTracker {
  public:
    int report(std::string_view name, Sighting sighting, const ScriptedSighting& at = {},
               Camera* camera = nullptr);

  private:
    std::map<std::string, DrawingRule, std::less<>> rules_;
};

// Hands `texture` over as the live camera picture seen by `camera` (the main camera when null);
// returns how many camera image renderers got it (0 without a camera).
int showCameraImage(const std::shared_ptr<RenderTexture>& texture, Camera* camera = nullptr);

}  // namespace brindle::tracking
