// Framebuffers that render into a colour texture, with an optional depth buffer. The colour
// texture is an ordinary texture of the device (materials can sample it) that lives and dies
// with its render target.
#pragma once

#include <epoxy/gl.h>

#include "base/result.hpp"
#include "desktop/backends/gl/gpu_handles.hpp"

namespace brindle::gl {

struct RenderTargetDesc {
    int width = 0;
    int height = 0;
    bool depth = true;
};

struct GpuRenderTarget {
    GLuint framebuffer = 0;
    GLuint depthBuffer = 0;
    TextureHandle color{};
    int width = 0;
    int height = 0;
};

// Attaches `colorTexture` (already made at the target's size) and a depth buffer when asked.
Result<GpuRenderTarget> createFramebuffer(const RenderTargetDesc& desc, GLuint colorTexture);
void releaseFramebuffer(GpuRenderTarget& target);

}  // namespace brindle::gl
