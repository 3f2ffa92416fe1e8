// A graphics device that works on the textures' in-memory pixels: the one a fresh engine has in
// its graphics slot (headless runs and tests).
//
// Blits scale with nearest-neighbour sampling; readPixels copies from a render texture's memory,
// or from the screen, which here is a buffer of Screen::width() x Screen::height() pixels (rows
// from the bottom) that blits to the screen write. Cameras render nothing; the device counts the
// requests so tests can see them.
#pragma once

#include <vector>

#include "platform/graphics_device.hpp"

namespace brindle {

class CpuGraphicsDevice final : public GraphicsDevice {
  public:
    void blit(const Texture& source, RenderTexture* destination) override;
    void readPixels(Rect source, Texture2D& destination, int destX, int destY) override;
    void renderCamera(Camera& camera) override;
    bool flipsRenderTextureY() const override { return false; }

    // The screen's pixels, sized to the current screen.
    std::vector<Color32>& screenPixels();
    int cameraRenderCount() const { return cameraRenderCount_; }

  private:
    std::vector<Color32> screen_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int cameraRenderCount_ = 0;
};

}  // namespace brindle
