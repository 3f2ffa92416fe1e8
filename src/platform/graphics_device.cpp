#include "platform/graphics_device.hpp"

#include "platform/cpu_graphics_device.hpp"

namespace brindle {

namespace {
GraphicsDevice* gInstalled = nullptr;
}

Mat4 GraphicsDevice::getGPUProjectionMatrix(const Mat4& projection, bool renderIntoTexture) const {
    Mat4 converted = projection;
    if (renderIntoTexture && flipsRenderTextureY())
        for (int col = 0; col < 4; ++col) converted.at(1, col) = -converted.at(1, col);
    return converted;
}

GraphicsDevice& GraphicsDevice::current() {
    return gInstalled ? *gInstalled : CpuGraphicsDevice::engineDefault();
}

ScopedGraphicsDevice::ScopedGraphicsDevice(GraphicsDevice& device) : previous_(gInstalled) {
    gInstalled = &device;
}

ScopedGraphicsDevice::~ScopedGraphicsDevice() {
    gInstalled = previous_;
}

}  // namespace brindle
