/*
 * Creates, changes, copies and releases GL objects, keeping meshes, textures and render targets in
 * handle pools and shader programs in a vector indexed by name. Public calls resolve a handle
 * first and turn a stale one into an error, a null result or a no-op. Copies and read-backs attach
 * textures to two shared framebuffers, drain old GL errors beforehand and check for new ones
 * afterwards. Successful changes move one counter, by which a caller can tell that earlier drawing
 * may be out of date.
 */
#include "desktop/backends/gl/gpu_device.hpp"

#include "base/log.hpp"
#include "desktop/backends/gl/builtin_shaders.hpp"
#include "desktop/backends/gl/gl_errors.hpp"

namespace brindle::gl {
namespace {

// The format decides how many bytes glReadPixels writes per texel (4, 3 or 1), so it must agree
// with the bytesPerPixel by which readTexture sets up its image.
GLenum readFormatOf(TextureFormat format) {
    switch (format) {
        case TextureFormat::Rgba8:
            return GL_RGBA;
        case TextureFormat::Rgb8:
            return GL_RGB;
        case TextureFormat::R8:
            return GL_RED;
    }
    return GL_RGBA;
}

}  // namespace

Result<std::unique_ptr<GpuDevice>> GpuDevice::create() {
    // epoxy reports the version as ten times the major number plus the minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) return Error{"GPU device needs a current OpenGL 3.3 context"};
    auto device = std::unique_ptr<GpuDevice>(new GpuDevice());
    for (const ShaderDefinition& definition : builtinShaders()) {
        if (Status<> built = device->registerShader(definition); !built) logError(built.error().message);
    }
    // The constructor cannot return an error, so flags still pending from its GL calls surface
    // here.
    if (Status<> flags = takeGlError(); !flags) {
        return Error{"GPU device setup failed: " + flags.error().message};
    }
    return device;
}

GpuDevice::GpuDevice() {
    white_ = makeSolidTexture(255);
    black_ = makeSolidTexture(0);
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenFramebuffers(1, &readFramebuffer_);
    glGenFramebuffers(1, &drawFramebuffer_);
    // A mesh without colours reads this constant attribute: white, so it does not tint.
    glVertexAttrib4f(kAttribColor, 1, 1, 1, 1);
}

GpuDevice::~GpuDevice() {
    // This loop leaves the targets' colour textures alone: they sit in textures_ as well, and the
    // next loop releases them.
    targets_.forEach([](GpuRenderTarget& target) { releaseFramebuffer(target); });
    textures_.forEach([](GpuTexture& texture) { releaseTexture(texture); });
    meshes_.forEach([](GpuMesh& mesh) { releaseMesh(mesh); });
    shaders_.clear();
    glDeleteFramebuffers(1, &drawFramebuffer_);
    glDeleteFramebuffers(1, &readFramebuffer_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glDeleteTextures(1, &black_);
    glDeleteTextures(1, &white_);
}

// Alpha is 255 whatever the value, so the black texture is opaque. The result stays outside
// textures_ and has no handle, which is why the destructor deletes it by name; 0 means creation
// failed.
GLuint GpuDevice::makeSolidTexture(uint8_t value) {
    const uint8_t pixel[4] = {value, value, value, 255};
    // The gl:: prefix is needed because the member createTexture hides the free function of that
    // name.
    Result<GpuTexture> texture = gl::createTexture({.width = 1, .height = 1, .pixels = pixel});
    return texture ? texture.value().name : 0;
}

// ---- meshes

Result<MeshHandle> GpuDevice::createMesh(const MeshData& data) {
    Result<GpuMesh> mesh = uploadMesh(data);
    if (!mesh) return mesh.error();
    ++changes_;
    return meshes_.insert(mesh.value());
}

void GpuDevice::destroyMesh(MeshHandle handle) {
    if (std::optional<GpuMesh> mesh = meshes_.remove(handle)) {
        releaseMesh(*mesh);
        ++changes_;
    }
}

// ---- textures

Result<TextureHandle> GpuDevice::createTexture(const TextureDesc& desc) {
    Result<GpuTexture> texture = gl::createTexture(desc);
    if (!texture) return texture.error();
    ++changes_;
    return textures_.insert(texture.value());
}

Status<> GpuDevice::updateTexture(TextureHandle handle, std::span<const uint8_t> pixels) {
    const GpuTexture* found = textures_.find(handle);
    if (found == nullptr) return Error{"texture update on a destroyed texture"};
    // Counted before the upload, so a failed update moves the counter too.
    ++changes_;
    return gl::updateTexture(*found, pixels);
}

Status<> GpuDevice::setTextureSampling(TextureHandle handle, TextureFilter filter, TextureWrap wrap) {
    GpuTexture* found = textures_.find(handle);
    if (found == nullptr) return Error{"sampling change on a destroyed texture"};
    // Asked for every texture drawn, every frame: only a change reaches the driver.
    if (found->filter == filter && found->wrap == wrap) return {};
    gl::setTextureSampling(*found, filter, wrap);
    found->filter = filter;
    found->wrap = wrap;
    ++changes_;
    return {};
}

void GpuDevice::destroyTexture(TextureHandle handle) {
    const GpuTexture* found = textures_.find(handle);
    if (found == nullptr) return;
    if (found->ownedByRenderTarget) {
        logWarning("a render target's colour texture is released with its render target, not alone");
        return;
    }
    // The handle resolved just above, so remove() cannot come back empty.
    std::optional<GpuTexture> texture = textures_.remove(handle);
    releaseTexture(*texture);
    ++changes_;
}

Result<Image> GpuDevice::readTexture(TextureHandle handle, PixelRect rect) {
    const GpuTexture* found = textures_.find(handle);
    if (found == nullptr) return Error{"read-back of a destroyed texture"};
    if (rect.empty()) rect = {0, 0, found->width, found->height};
    // The far edge is exclusive: on a texture 64 wide, x = 60 with width 4 passes, and x = 61 with
    // width 4 is refused.
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > found->width ||
        rect.y + rect.height > found->height) {
        return Error{"texture read-back of " + std::to_string(rect.width) + "x" +
                     std::to_string(rect.height) + " at (" + std::to_string(rect.x) + ", " +
                     std::to_string(rect.y) + ") is outside the " + std::to_string(found->width) + "x" +
                     std::to_string(found->height) + " texture"};
    }
    Image image{.width = rect.width, .height = rect.height, .channels = bytesPerPixel(found->format)};
    image.pixels.resize(image.rowBytes() * static_cast<size_t>(image.height));
    discardGlErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, found->name, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are written without padding. At GL's default alignment of 4, a row of 5 RGB texels
    // would take 16 bytes instead of 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, readFormatOf(found->format), GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // Detached because a deleted texture keeps its storage while a framebuffer that is not bound
    // still refers to it.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (Status<> flags = takeGlError(); !flags)
        return Error{"texture read-back failed: " + flags.error().message};
    return image;
}

// The caller binds the draw framebuffer first and resets the bindings afterwards, as the read
// framebuffer is still bound on return.
void GpuDevice::blitFrom(const GpuTexture& source, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.name, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const bool sameSize = source.width == width && source.height == height;
    // The scissor test clips blits as well, so a rectangle left from drawing would cut the copy.
    // It stays disabled afterwards.
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes copy texel for texel with GL_NEAREST; a 256x256 source onto 128x128 is filtered
    // with GL_LINEAR.
    glBlitFramebuffer(0, 0, source.width, source.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
}

Status<> GpuDevice::copyTexture(TextureHandle source, TextureHandle destination) {
    const GpuTexture* from = textures_.find(source);
    const GpuTexture* to = textures_.find(destination);
    if (from == nullptr || to == nullptr) return Error{"texture copy with a destroyed texture"};
    ++changes_;
    discardGlErrors();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to->name, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    blitFrom(*from, to->width, to->height);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // GL_FRAMEBUFFER resets both the draw and the read binding, including the one blitFrom() left.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (Status<> flags = takeGlError(); !flags) return Error{"texture copy failed: " + flags.error().message};
    return {};
}

Status<> GpuDevice::copyTextureToScreen(TextureHandle source, int screenWidth, int screenHeight) {
    const GpuTexture* from = textures_.find(source);
    if (from == nullptr) return Error{"screen copy of a destroyed texture"};
    ++changes_;
    discardGlErrors();
    // Framebuffer 0 is the window's own, so there is no texture to attach or detach on the draw
    // side.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    blitFrom(*from, screenWidth, screenHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (Status<> flags = takeGlError(); !flags) return Error{"screen copy failed: " + flags.error().message};
    return {};
}

// ---- render targets

Result<RenderTargetHandle> GpuDevice::createRenderTarget(const RenderTargetDesc& desc) {
    // The colour texture comes first because the framebuffer is built around its name. Until both
    // exist nothing enters a pool, so a failure has only this texture to release.
    Result<GpuTexture> color = gl::createTexture({.width = desc.width, .height = desc.height});
    if (!color) return Error{"render target colour: " + color.error().message};
    Result<GpuRenderTarget> target = createFramebuffer(desc, color.value().name);
    if (!target) {
        releaseTexture(color.value());
        return target.error();
    }
    // Set before insert(), which stores its own copy: a mark made later would not reach the pool,
    // and destroyTexture() would then release the texture alone.
    color.value().ownedByRenderTarget = true;
    ++changes_;
    target.value().color = textures_.insert(color.value());
    return targets_.insert(target.value());
}

void GpuDevice::destroyRenderTarget(RenderTargetHandle handle) {
    std::optional<GpuRenderTarget> target = targets_.remove(handle);
    if (!target) return;
    ++changes_;
    // Taken from the pool directly, since destroyTexture() refuses a texture owned by a target.
    if (std::optional<GpuTexture> color = textures_.remove(target->color)) releaseTexture(*color);
    releaseFramebuffer(*target);
}

TextureHandle GpuDevice::renderTargetTexture(RenderTargetHandle handle) const {
    const GpuRenderTarget* target = targets_.find(handle);
    return target ? target->color : TextureHandle{};
}

// ---- shaders

Status<> GpuDevice::registerShader(const ShaderDefinition& definition) {
    Result<ShaderProgram> program = ShaderProgram::build(definition);
    if (!program) return program.error();
    ++changes_;
    if (auto existing = shaderIndex_.find(definition.name); existing != shaderIndex_.end()) {
        // Replaced in its own slot, so an index obtained from findShader() now leads to the new
        // program.
        shaders_[existing->second] = std::move(program).value();
        return {};
    }
    // The size before push_back is the new program's index: with 3 programs held, the next gets 3.
    // The push may move the vector's storage, so keep the index rather than a reference from
    // shader().
    shaderIndex_.emplace(definition.name, shaders_.size());
    shaders_.push_back(std::move(program).value());
    return {};
}

std::optional<size_t> GpuDevice::findShader(std::string_view name) const {
    // NameHash and std::equal_to<> are transparent, so the lookup builds no temporary std::string.
    auto found = shaderIndex_.find(name);
    if (found == shaderIndex_.end()) return std::nullopt;
    return found->second;
}

}  // namespace brindle::gl
