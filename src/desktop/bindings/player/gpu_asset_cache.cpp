/*
 * Turns meshes and textures into device resources on demand and keeps them in three maps keyed by
 * asset id. A lookup compares the entry's revision with the asset's and uploads when they differ.
 * Both texture() overloads meet in textureOf(), which sends render textures on to renderTargetOf()
 * and pictures to uploadTexture2D(). Entries hold their assets weakly, so a resource outlives its
 * asset until sweep() runs or the cache is destroyed.
 */
#include "desktop/bindings/player/gpu_asset_cache.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "base/log.hpp"

namespace brindle::player {

namespace {

// Positions, normals, uvs and indices go over as they are; colours are converted one by one from
// Color32 to Color. A mesh without colours gives an empty colour list.
gl::MeshData meshDataOf(const Mesh& mesh) {
    gl::MeshData data{.positions = mesh.positions(),
                      .normals = mesh.normals(),
                      .uvs = mesh.uv(),
                      .indices = mesh.indices()};
    data.colors.reserve(mesh.colors().size());
    for (Color32 c : mesh.colors()) data.colors.push_back(Color::fromColor32(c));
    return data;
}

// The pixels as the RGBA bytes they are, without a copy: a print-size picture is 35 MB.
std::span<const uint8_t> rgbaBytes(std::span<const Color32> pixels) {
    // The cast below relies on this size: 2 x 2 pixels become 16 bytes. The returned span only
    // borrows the pixels, so they must stay alive and unmoved until the upload is done.
    static_assert(sizeof(Color32) == 4, "Color32 is four packed bytes");
    return {reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4};
}

std::string describe(const Asset& asset) {
    return "'" + (asset.name().empty() ? std::string("(unnamed)") : asset.name()) + "'";
}

// The handle is released before the erase because it lives in the entry, and the loop goes on from
// the iterator erase() returns, as the erased one is no longer valid.
template <class Map, class Release>
void sweepMap(Map& map, Release release) {
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.asset.expired()) {
            release(it->second.handle);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Modes other than Point are all drawn with linear filtering.
gl::TextureFilter glFilter(FilterMode mode) {
    return mode == FilterMode::Point ? gl::TextureFilter::Nearest : gl::TextureFilter::Linear;
}

gl::TextureWrap glWrap(TextureWrapMode mode) {
    // The device offers clamp and repeat; mirrored repeat is drawn as repeat.
    return mode == TextureWrapMode::Clamp ? gl::TextureWrap::Clamp : gl::TextureWrap::Repeat;
}

// The device is held by reference and used here, so it must outlive the cache.
GpuAssetCache::~GpuAssetCache() {
    for (auto& [id, entry] : meshes_) device_.destroyMesh(entry.handle);
    for (auto& [id, entry] : textures_) device_.destroyTexture(entry.handle);
    for (auto& [id, entry] : targets_) device_.destroyRenderTarget(entry.handle);
}

// An asset passed by plain reference comes with an empty owner, and the live-asset registry is
// asked instead. If that gives no live owner either, the next sweep() frees the entry.
std::weak_ptr<Asset> GpuAssetCache::ownerOf(const Asset& asset, std::weak_ptr<Asset> owner) {
    if (!owner.expired()) return owner;
    return Asset::findLive(asset.assetId());
}

gl::MeshHandle GpuAssetCache::mesh(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices().empty()) return {};
    // A first lookup creates an entry with revision 0 and a null handle, which then goes through
    // the same upload as a changed mesh.
    MeshEntry& entry = meshes_[mesh->assetId()];
    if (entry.revision == mesh->revision()) return entry.handle;
    device_.destroyMesh(entry.handle);
    // The revision is stored before the upload is tried. A mesh the device refuses therefore keeps
    // its null handle, and is neither retried nor logged again until its revision changes.
    entry = {mesh, mesh->revision(), {}};
    Result<gl::MeshHandle> made = device_.createMesh(meshDataOf(*mesh));
    if (!made) {
        logError("mesh " + describe(*mesh) + " cannot be drawn: " + made.error().message);
        return {};
    }
    entry.handle = made.value();
    return entry.handle;
}

// Uploads on each call without comparing revisions, because the vertex data is new each time. The
// owner must not be null; handles returned earlier for the same mesh are no longer valid
// afterwards.
gl::MeshHandle GpuAssetCache::replaceMesh(const std::shared_ptr<Mesh>& owner, const gl::MeshData& data) {
    MeshEntry& entry = meshes_[owner->assetId()];
    device_.destroyMesh(entry.handle);
    // Revision 0 never matches an asset's, so mesh() uploads the rest pose again if asked.
    entry = {owner, 0, {}};
    Result<gl::MeshHandle> made = device_.createMesh(data);
    if (!made) return {};
    entry.handle = made.value();
    return entry.handle;
}

gl::TextureHandle GpuAssetCache::texture(const std::shared_ptr<Texture>& texture) {
    return texture ? textureOf(*texture, texture) : gl::TextureHandle{};
}

// No shared owner is at hand here, so the empty one makes ownerOf() look the asset up.
gl::TextureHandle GpuAssetCache::texture(const Texture& texture) {
    return textureOf(texture, {});
}

gl::TextureHandle GpuAssetCache::textureOf(const Texture& texture, std::weak_ptr<Asset> owner) {
    if (auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        // Sampling a render texture needs its target; making one is not a change of contents.
        gl::RenderTargetHandle handle = renderTargetOf(const_cast<RenderTexture&>(*target), std::move(owner));
        // A target that could not be made gives a null handle, which is passed on to the device as
        // it is.
        return device_.renderTargetTexture(handle);
    }
    const auto* picture = dynamic_cast<const Texture2D*>(&texture);
    if (picture == nullptr || picture->width() <= 0 || picture->height() <= 0) return {};
    auto [it, inserted] = textures_.try_emplace(picture->assetId());
    TextureEntry& entry = it->second;
    // Renewed on each lookup, so an entry first made without a live owner can still gain one and
    // escape the sweep.
    entry.asset = ownerOf(*picture, std::move(owner));
    // A new entry has nothing uploaded yet, so it must not count as current even if the picture's
    // revision equals the entry's initial 0.
    if (!inserted && entry.revision == picture->revision()) {
        // Sampling settings are not part of the revision; they are cheap to apply again.
        (void)device_.setTextureSampling(entry.handle, glFilter(picture->filterMode()),
                                         glWrap(picture->wrapMode()));
        return entry.handle;
    }
    return uploadTexture2D(*picture, entry);
}

// A picture of unchanged size is written into the existing texture and keeps its handle; a new
// size, or no texture yet, means destroying and creating. Callers should ask for the handle each
// time, not store it.
gl::TextureHandle GpuAssetCache::uploadTexture2D(const Texture2D& picture, TextureEntry& entry) {
    // Stored before the upload, so a failure is not repeated until the picture changes.
    entry.revision = picture.revision();
    const std::span<const uint8_t> bytes = rgbaBytes(picture.memoryPixels());
    if (const gl::GpuTexture* existing = device_.texture(entry.handle);
        existing && existing->width == picture.width() && existing->height == picture.height()) {
        if (Status<> updated = device_.updateTexture(entry.handle, bytes); !updated)
            logError("texture " + describe(picture) + " could not be updated: " + updated.error().message);
        (void)device_.setTextureSampling(entry.handle, glFilter(picture.filterMode()),
                                         glWrap(picture.wrapMode()));
        return entry.handle;
    }
    device_.destroyTexture(entry.handle);
    // Cleared at once: if the creation below fails, the entry must not keep a destroyed handle for
    // later lookups or for sweep() to destroy again.
    entry.handle = {};
    Result<gl::TextureHandle> made = device_.createTexture({.width = picture.width(),
                                                            .height = picture.height(),
                                                            .format = gl::TextureFormat::Rgba8,
                                                            .filter = glFilter(picture.filterMode()),
                                                            .wrap = glWrap(picture.wrapMode()),
                                                            .pixels = bytes});
    if (!made) {
        logError("texture " + describe(picture) + " cannot be uploaded: " + made.error().message);
        return {};
    }
    entry.handle = made.value();
    return entry.handle;
}

gl::RenderTargetHandle GpuAssetCache::renderTarget(RenderTexture& texture) {
    return renderTargetOf(texture, {});
}

// Gives the target for the texture's present size, making it anew when the size changed, for
// instance from 512 x 512 to 1024 x 512, or when the device no longer knows the handle. Remaking
// drops what was drawn on the device; only the memory pixels are uploaded again.
gl::RenderTargetHandle GpuAssetCache::renderTargetOf(RenderTexture& texture, std::weak_ptr<Asset> owner) {
    if (texture.width() <= 0 || texture.height() <= 0) return {};
    texture.ensureCreated();
    auto [it, inserted] = targets_.try_emplace(texture.assetId());
    TargetEntry& entry = it->second;
    if (inserted || entry.width != texture.width() || entry.height != texture.height() ||
        !device_.renderTarget(entry.handle)) {
        device_.destroyRenderTarget(entry.handle);
        // Revision 0 makes the comparison below see a new target as out of date. The owner is
        // copied, not moved, because it may be needed again after this block.
        entry = {ownerOf(texture, owner), 0, texture.width(), texture.height(), {}};
        Result<gl::RenderTargetHandle> made = device_.createRenderTarget(
            {.width = texture.width(), .height = texture.height(), .depth = texture.depthBits() > 0});
        if (!made) {
            logError("render texture " + describe(texture) + " cannot be made: " + made.error().message);
            return {};
        }
        entry.handle = made.value();
    }
    if (entry.asset.expired()) entry.asset = ownerOf(texture, std::move(owner));
    // Runs after any remake, so the upload goes to the target that is returned.
    if (entry.revision != texture.revision()) uploadMemory(texture, entry);
    return entry.handle;
}

void GpuAssetCache::uploadMemory(const RenderTexture& texture, TargetEntry& entry) {
    entry.revision = texture.revision();
    const gl::TextureHandle color = device_.renderTargetTexture(entry.handle);
    const std::span<const Color32> pixels = texture.memoryPixels();
    // Memory that does not match the size is not uploaded: 64 x 32 needs exactly 2048 pixels.
    if (pixels.size() != static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height())) return;
    if (Status<> updated = device_.updateTexture(color, rgbaBytes(pixels)); !updated)
        logError("render texture " + describe(texture) + " could not be updated: " + updated.error().message);
}

// Getting the target first uploads memory pixels written since the last upload, so the read-back
// does not overwrite them with older device contents.
bool GpuAssetCache::syncToMemory(RenderTexture& texture) {
    const gl::RenderTargetHandle handle = renderTarget(texture);
    if (!handle) return false;
    Result<gl::Image> image = device_.readTexture(device_.renderTargetTexture(handle));
    if (!image) {
        logError("render texture " + describe(texture) + " could not be read back: " + image.error().message);
        return false;
    }
    std::span<Color32> memory = texture.mutableMemoryPixels();
    const gl::Image& picture = image.value();
    // Guards the memcpy below, which needs four bytes for each memory pixel and equal totals on
    // both sides.
    if (picture.channels != 4 || memory.size() * 4 != picture.pixels.size()) return false;
    std::memcpy(memory.data(), picture.pixels.data(), picture.pixels.size());
    return true;
}

// Handles of expired assets are dead after this, so none should be kept across a sweep without its
// asset.
void GpuAssetCache::sweep() {
    sweepMap(meshes_, [this](gl::MeshHandle h) { device_.destroyMesh(h); });
    sweepMap(textures_, [this](gl::TextureHandle h) { device_.destroyTexture(h); });
    sweepMap(targets_, [this](gl::RenderTargetHandle h) { device_.destroyRenderTarget(h); });
}

}  // namespace brindle::player
