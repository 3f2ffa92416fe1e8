// GPU copies of the object model's meshes and textures, keyed by Asset::assetId().
//
// Each entry remembers the asset weakly and the revision it was uploaded at: a changed revision
// uploads again, and an asset nobody holds any more has its GPU resource freed by sweep() (run
// once a frame, and by releaseUnusedAssets()). Render textures map to GPU render targets; their
// colour texture is what materials sample. A render texture's memory pixels are uploaded when
// its revision moves (something wrote them on the CPU) and written back by syncToMemory().
//
// Failures (a malformed mesh, a driver refusing a texture) are logged once per asset revision and
// give a null handle, so the item is skipped instead of the frame failing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "desktop/backends/gl/gpu_device.hpp"
#include "platform/mesh.hpp"
#include "platform/texture.hpp"

namespace brindle::player {

class GpuAssetCache {
  public:
    explicit GpuAssetCache(gl::GpuDevice& device) : device_(device) {}
    ~GpuAssetCache();
    GpuAssetCache(const GpuAssetCache&) = delete;
    GpuAssetCache& operator=(const GpuAssetCache&) = delete;

    gl::MeshHandle mesh(const std::shared_ptr<Mesh>& mesh);
    // A mesh uploaded from vertex data computed this frame (skinned), under the asset's entry.
    gl::MeshHandle replaceMesh(const std::shared_ptr<Mesh>& owner, const gl::MeshData& data);
    // Any texture: a Texture2D's upload, or a render texture's colour texture.
    gl::TextureHandle texture(const std::shared_ptr<Texture>& texture);
    gl::TextureHandle texture(const Texture& texture);
    // The render target of a render texture, made (and its memory uploaded) when needed.
    gl::RenderTargetHandle renderTarget(RenderTexture& texture);
    // Reads a render texture's device pixels back into its memory pixels.
    bool syncToMemory(RenderTexture& texture);

    // Frees the GPU resources of assets that no longer exist.
    void sweep();
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size() + targets_.size(); }

  private:
    struct MeshEntry {
        std::weak_ptr<Asset> asset;
        uint32_t revision = 0;
        gl::MeshHandle handle{};
    };
    struct TextureEntry {
        std::weak_ptr<Asset> asset;
        uint32_t revision = 0;
        gl::TextureHandle handle{};
    };
    struct TargetEntry {
        std::weak_ptr<Asset> asset;
        uint32_t revision = 0;  // the memory revision the device copy matches
        int width = 0, height = 0;
        gl::RenderTargetHandle handle{};
    };

    gl::TextureHandle textureOf(const Texture& texture, std::weak_ptr<Asset> owner);
    gl::RenderTargetHandle renderTargetOf(RenderTexture& texture, std::weak_ptr<Asset> owner);
    gl::TextureHandle uploadTexture2D(const Texture2D& texture, TextureEntry& entry);
    void uploadMemory(const RenderTexture& texture, TargetEntry& entry);
    // The asset's owner, for expiry: the given one, else the live-asset registry's.
    static std::weak_ptr<Asset> ownerOf(const Asset& asset, std::weak_ptr<Asset> owner);

    gl::GpuDevice& device_;
    std::unordered_map<uint64_t, MeshEntry> meshes_;
    std::unordered_map<uint64_t, TextureEntry> textures_;
    std::unordered_map<uint64_t, TargetEntry> targets_;
};

gl::TextureFilter glFilter(FilterMode mode);
gl::TextureWrap glWrap(TextureWrapMode mode);

}  // namespace brindle::player
