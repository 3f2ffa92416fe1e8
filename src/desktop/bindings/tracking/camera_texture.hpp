// The camera texture: the live camera picture turned and cropped as a CameraFraming says, in a
// render texture the scene's camera image renderers and the AR camera's background share.
//
// Each new picture is written into an in-memory Texture2D (rows from the bottom, as the engine
// stores them) and copied on the graphics device into the render texture, so a GPU backend sees an
// ordinary upload and copy. The render texture stays the same object from picture to picture; a new
// one is made when the framing's size changes or a rebuild is asked for, so holders of the old one
// see a new hand-over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/bindings/tracking/camera_framing.hpp"
#include "platform/texture.hpp"

namespace brindle::tracking {

// A picture as cameras deliver it: 8-bit RGB, red first, rows from the top.
struct CameraPicture {
    const std::uint8_t* rgb = nullptr;
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
};

class CameraTexture {
  public:
    // Shows `picture` (which must have the framing's camera size); false when it does not fit
    // and the texture keeps the picture it had. A new render texture object is made when the size
    // changes or a rebuild was asked for.
    bool update(const CameraPicture& picture, const CameraFraming& framing);
    // The next update makes new textures even if the size stays.
    void rebuild() { rebuildWanted_ = true; }

    std::shared_ptr<RenderTexture> texture() const { return target_; }
    const CameraFraming& framing() const { return framing_; }

  private:
    void remap(const CameraFraming& framing, std::size_t rowBytes);

    CameraFraming framing_;
    std::size_t rowBytes_ = 0;
    std::vector<std::uint32_t> sourceOffsets_;  // per texel: byte offset of its camera pixel
    std::shared_ptr<Texture2D> upload_;
    std::shared_ptr<RenderTexture> target_;
    bool rebuildWanted_ = false;
};

}  // namespace brindle::tracking
