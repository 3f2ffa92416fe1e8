/*
 * Adapts a projection matrix to the row order of the device's render targets and looks up the
 * current engine's device.
 */
#include "platform/graphics_device.hpp"

#include "platform/engine.hpp"

namespace brindle {

Mat4 GraphicsDevice::getGPUProjectionMatrix(const Mat4& projection, bool renderIntoTexture) const {
    Mat4 converted = projection;
    // Negating row 1 turns a clip y of 0.5 into -0.5 and leaves x, z and w alone.
    if (renderIntoTexture && flipsRenderTextureY())
        for (int col = 0; col < 4; ++col) converted.at(1, col) = -converted.at(1, col);
    return converted;
}

GraphicsDevice& GraphicsDevice::current() {
    return Engine::current().services().graphics();
}

}  // namespace brindle
