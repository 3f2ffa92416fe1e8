// The camera-region capture: how the live camera picture is turned before it is shown, the
// background material that shows it behind the AR camera's scene, and the routine that makes the
// camera textures anew after the settings change.
//
// The raw picture is the camera's rows as the device delivers them (from the top) laid into the
// engine's texture rows (from the bottom), so it arrives upside down. The settings say how to turn
// it, applied to texture coordinates in this order: the quarter turn swaps the two axes, then the
// horizontal and vertical flips mirror them. On a screen in its natural landscape-left orientation
// a vertical flip alone shows the picture upright, which is the default; other orientations need
// other settings (the shell's orientation component keeps them in step with the screen).
//
// Changing the settings does not change the textures in use: a backend builds new textures, with the
// settings of that moment, when rebuildTextures() runs (and the first time it makes any).
//
//   capture.flipY = false;
//   capture.startRoutine(capture.rebuildTextures());   // done once the new texture is handed over
//
// Backend side: rebuildPending() asks whether to build; provideTexture() hands the new texture over.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/material.hpp"
#include "platform/texture.hpp"

namespace brindle {

inline constexpr const char* kCameraBackgroundShader = "AR/CameraBackground";

struct CameraOrientation {
    bool flipX = false;
    bool flipY = true;
    bool rotate90 = false;
    friend constexpr bool operator==(CameraOrientation, CameraOrientation) = default;
};

class CameraRegionCapture final : public Component {
  public:
    bool flipX = false;
    bool flipY = true;
    bool rotate90 = false;

    CameraOrientation orientation() const { return {flipX, flipY, rotate90}; }

    // Shader "AR/CameraBackground": "_MainTex" is the camera texture, already turned and framed as
    // the AR camera sees it, to be drawn over the whole viewport as it is; the floats "_FlipX",
    // "_FlipY" and "_Rotate90" (0 or 1) record the settings it was built with.
    std::shared_ptr<Material> backgroundMaterial() const { return backgroundMaterial_; }
    void setBackgroundMaterial(std::shared_ptr<Material> material) {
        backgroundMaterial_ = std::move(material);
    }
    std::shared_ptr<RenderTexture> cameraTexture() const { return cameraTexture_; }
    // The settings the current camera texture was built with.
    CameraOrientation builtOrientation() const { return builtOrientation_; }

    // Asks for new camera textures with the current settings; finishes once they are handed over.
    Routine rebuildTextures();

    // Backend side.
    bool rebuildPending() const { return requestedBuilds_ != completedBuilds_; }
    void provideTexture(std::shared_ptr<RenderTexture> texture, CameraOrientation builtWith);

    static void describe(ClassBuilder<CameraRegionCapture>& c);

  protected:
    void awake() override;

  private:
    std::shared_ptr<Material> backgroundMaterial_;
    std::shared_ptr<RenderTexture> cameraTexture_;
    CameraOrientation builtOrientation_;
    std::uint64_t requestedBuilds_ = 0;
    std::uint64_t completedBuilds_ = 0;
};

}  // namespace brindle
