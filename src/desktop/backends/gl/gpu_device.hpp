// The GPU resources of one GL context, created and destroyed explicitly through handles:
// meshes, 2D textures, render targets (a colour texture and an optional depth buffer) and
// shader programs registered by name. Everything here needs the context to be current.
//
// Creation returns a handle or an error; destroying a stale or null handle does nothing, so the
// engine binding can release in any order. A render target's colour texture is owned by the
// target: sample it through renderTargetTexture(), release it with destroyRenderTarget().
// The built-in shaders (builtin_shaders.hpp) are registered by create(); one that does not build
// on this driver is logged and left out, and items asking for it are not drawn.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.hpp"
#include "desktop/backends/gl/gpu_handles.hpp"
#include "desktop/backends/gl/gpu_mesh.hpp"
#include "desktop/backends/gl/gpu_render_target.hpp"
#include "desktop/backends/gl/gpu_texture.hpp"
#include "desktop/backends/gl/image.hpp"
#include "desktop/backends/gl/shader_program.hpp"

namespace brindle::gl {

class GpuDevice {
  public:
    static Result<std::unique_ptr<GpuDevice>> create();
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // ---- meshes
    Result<MeshHandle> createMesh(const MeshData& data);
    void destroyMesh(MeshHandle mesh);

    // ---- textures
    Result<TextureHandle> createTexture(const TextureDesc& desc);
    Status<> updateTexture(TextureHandle texture, std::span<const uint8_t> pixels);
    Status<> setTextureSampling(TextureHandle texture, TextureFilter filter, TextureWrap wrap);
    void destroyTexture(TextureHandle texture);
    // The texture's pixels in its own format, rows in texture order (row 0 at v = 0). `rect`
    // counts from the bottom-left texel; empty reads it all; reaching outside is an error.
    Result<Image> readTexture(TextureHandle texture, PixelRect rect = {});
    // Copies on the device, stretching with linear filtering when the sizes differ.
    Status<> copyTexture(TextureHandle source, TextureHandle destination);
    // The same onto the whole screen (the back buffer), e.g. to show a finished render texture.
    Status<> copyTextureToScreen(TextureHandle source, int screenWidth, int screenHeight);

    // ---- render targets
    Result<RenderTargetHandle> createRenderTarget(const RenderTargetDesc& desc);
    void destroyRenderTarget(RenderTargetHandle target);
    TextureHandle renderTargetTexture(RenderTargetHandle target) const;

    // ---- shaders
    // Builds and registers under definition.name, replacing an earlier program of that name.
    // On failure the earlier program (if any) stays and the error carries the driver's log.
    Status<> registerShader(const ShaderDefinition& definition);
    std::optional<size_t> findShader(std::string_view name) const;
    ShaderProgram& shader(size_t index) { return shaders_[index]; }

    // ---- lookups for the renderer; null when the handle is stale
    const GpuMesh* mesh(MeshHandle handle) const { return meshes_.find(handle); }
    const GpuTexture* texture(TextureHandle handle) const { return textures_.find(handle); }
    const GpuRenderTarget* renderTarget(RenderTargetHandle handle) const { return targets_.find(handle); }
    GLuint defaultTexture(DefaultTexture which) const {
        return which == DefaultTexture::White ? white_ : black_;
    }
    // Bound when drawing without vertex buffers (the camera background).
    GLuint emptyVertexArray() const { return emptyVertexArray_; }

    // Moves with every change of what the device holds or shows outside a frame's drawing: a
    // resource made, changed or released, a copy, a shader built. The same frame drawn over
    // unchanged contents draws the same picture.
    std::uint64_t changes() const { return changes_; }

  private:
    GpuDevice();
    GLuint makeSolidTexture(uint8_t value);
    // Blits `source` into whatever is bound as the draw framebuffer, stretched to its size.
    void blitFrom(const GpuTexture& source, int width, int height);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    HandlePool<GpuMesh, MeshTag> meshes_;
    HandlePool<GpuTexture, TextureTag> textures_;
    HandlePool<GpuRenderTarget, RenderTargetTag> targets_;
    std::vector<ShaderProgram> shaders_;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> shaderIndex_;
    GLuint white_ = 0, black_ = 0;
    GLuint emptyVertexArray_ = 0;
    GLuint readFramebuffer_ = 0, drawFramebuffer_ = 0;  // for copies and read-backs
    std::uint64_t changes_ = 0;
};

}  // namespace brindle::gl
