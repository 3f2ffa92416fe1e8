/*
 * Wraps a colour texture made by the caller in a GL framebuffer and takes it apart again. Creation
 * attaches the buffers, asks GL whether the result is complete, and on failure releases what was
 * made before returning the error. The `color` handle stays empty here, and release leaves the
 * colour texture itself alone.
 */
#include "desktop/backends/gl/gpu_render_target.hpp"

#include <string>

#include "desktop/backends/gl/gl_errors.hpp"

namespace brindle::gl {

Result<GpuRenderTarget> createFramebuffer(const RenderTargetDesc& desc, GLuint colorTexture) {
    GpuRenderTarget target{.width = desc.width, .height = desc.height};
    discardGlErrors();
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    if (desc.depth) {
        glGenRenderbuffers(1, &target.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, desc.width, desc.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthBuffer);
    }
    // The check applies to the bound framebuffer, so it comes before the unbind. Framebuffer 0 is
    // bound afterwards, not whichever one was bound before the call.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Status<> flags = takeGlError();
    if (status != GL_FRAMEBUFFER_COMPLETE || !flags) {
        releaseFramebuffer(target);
        return Error{"render target " + std::to_string(desc.width) + "x" + std::to_string(desc.height) +
                     " is incomplete (status " + std::to_string(status) + ") " +
                     (flags ? "" : flags.error().message)};
    }
    return target;
}

void releaseFramebuffer(GpuRenderTarget& target) {
    // GL ignores name 0, so a target without a depth buffer takes the same path.
    glDeleteRenderbuffers(1, &target.depthBuffer);
    glDeleteFramebuffers(1, &target.framebuffer);
    target = {};
}

}  // namespace brindle::gl
