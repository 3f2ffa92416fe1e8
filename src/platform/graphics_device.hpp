// The graphics device: the operations on textures and cameras that need the device.
//
// The object model calls these; a backend implements them.
//
// What is installed: the graphics slot of the current engine's Services, which current() reads
// (the desktop player's OpenGL device while a player runs); a fresh engine has a
// CpuGraphicsDevice, which works on the textures' in-memory pixels.
//
// Coordinate convention (the device's, which getGPUProjectionMatrix converts to): OpenGL clip
// space, x right, y up, z from -w (near) to +w (far), and every render target is addressed with
// its rows from the bottom, exactly like the screen. A picture drawn with a projection P therefore
// lands at texture coordinates ((clip.xy / clip.w) * 0.5 + 0.5) on the screen and in a render
// texture alike, and the conversion is the identity. A device that stores render targets top-down
// returns true from flipsRenderTextureY(); its conversion then negates the y row for drawing into
// a texture, so the same formula keeps sampling the right pixels. Drawing to the screen is never
// flipped.
#pragma once

#include "platform/math.hpp"

namespace brindle {

class Camera;
class RenderTexture;
class Texture;
class Texture2D;

class GraphicsDevice {
  public:
    virtual ~GraphicsDevice() = default;

    // Copies `source` into `destination` (the screen when null), scaled to fill it.
    virtual void blit(const Texture& source, RenderTexture* destination) = 0;
    // Copies `source` (pixels from the bottom-left of the active render target, or of the screen
    // when none is active) to (destX, destY) of `destination`; parts outside either are skipped.
    virtual void readPixels(Rect source, Texture2D& destination, int destX, int destY) = 0;
    // Draws what `camera` sees into its target now.
    virtual void renderCamera(Camera& camera) = 0;
    // True when the device keeps render targets with their rows from the top.
    virtual bool flipsRenderTextureY() const = 0;

    Mat4 getGPUProjectionMatrix(const Mat4& projection, bool renderIntoTexture) const;

    // The current engine's device (Services::graphics()).
    static GraphicsDevice& current();
};

}  // namespace brindle
