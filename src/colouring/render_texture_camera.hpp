// RenderTextureCamera: makes the camera on its own object render into a render texture whose
// shape follows the object's world scale (TextureResolution pixels on the longer side), seen by
// that camera alone through the layer of the object's parent, and saves that texture as a PNG in
// the temporary cache folder on request (MakeScreen, bound to a button):
//   <temporary cache>/screen_<dd_MM_HH_mm_ss>.png   in local time; a second snapshot within the
//                                                  same second overwrites the first
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace brindle {

class RenderTextureCamera : public Component {
  public:
    int TextureResolution = 512;
    int TextureResolutionX = 0;
    int TextureResolutionY = 0;
    Ref<Camera> Render_Texture_Camera;
    std::shared_ptr<RenderTexture> CameraOutputTexture;
    std::string screensPath;

    std::shared_ptr<RenderTexture> GetRenderTexture() const { return CameraOutputTexture; }
    void MakeScreen();

    // The snapshot file name for a local time: "screen_05_03_14_07_09.png" on 5 March at 14:07:09.
    static std::string snapshotName(const std::tm& localTime);

    static void describe(ClassBuilder<RenderTextureCamera>& c);

  protected:
    void start() override;

  private:
    void StartRenderingToTexture();
    Routine TakeScreen();
    std::string saveImg(const std::vector<uint8_t>& imgPng);
};

}  // namespace brindle
