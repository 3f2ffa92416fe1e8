// The engine's GraphicsDevice on OpenGL: copies between textures on the GPU, reads of the
// active render target or the screen's back buffer, and drawing one camera at once.
//
// A render texture's pixels live on the GPU while it is drawn into; readPixels with it active
// reads the device copy back into its memory pixels first, so the memory stays right for
// everyone who reads it after. Reading the screen reads the back buffer as drawn so far this
// frame (the renderer binding draws in the Render phase and swaps at the end of the frame, so
// end-of-frame routines see the finished picture). Render targets keep their rows from the
// bottom, like the screen: flipsRenderTextureY() is false.
//
// The player leaves a frame undrawn when it would draw what is on screen already; it hears of
// every use of the screen outside its own drawing (a read, a copy onto it, a camera drawn at once)
// through setScreenUse(), before it happens, so that the back buffer holds the frame by then.
#pragma once

#include <functional>
#include <utility>

#include "desktop/backends/gl/renderer.hpp"
#include "desktop/bindings/player/gpu_asset_cache.hpp"
#include "desktop/bindings/player/scene_frame_builder.hpp"
#include "platform/graphics_device.hpp"

namespace brindle::player {

class GlGraphicsDevice final : public GraphicsDevice {
  public:
    GlGraphicsDevice(gl::GpuDevice& device, gl::Renderer& renderer, GpuAssetCache& cache,
                     SceneFrameBuilder& scene)
        : device_(device), renderer_(renderer), cache_(cache), scene_(scene) {}

    void blit(const Texture& source, RenderTexture* destination) override;
    void readPixels(Rect source, Texture2D& destination, int destX, int destY) override;
    void renderCamera(Camera& camera) override;
    bool flipsRenderTextureY() const override { return false; }
    void setScreenUse(std::function<void()> beforeUse) { screenUse_ = std::move(beforeUse); }

  private:
    void useScreen() {
        if (screenUse_) screenUse_();
    }

    gl::GpuDevice& device_;
    gl::Renderer& renderer_;
    GpuAssetCache& cache_;
    SceneFrameBuilder& scene_;
    std::function<void()> screenUse_;
};

}  // namespace brindle::player
