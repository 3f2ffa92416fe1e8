// Assets: data shared between objects (textures, materials, meshes, clips, fonts, sprites).
//
// Assets are held by std::shared_ptr; a scene or a component keeps what it refers to alive.
// Each asset has a process-wide id and a revision that grows when its contents change, so a
// backend (renderer, mixer) can cache device resources by id and refresh them when needed.
// releaseUnusedAssets() lets backends drop device resources of assets nobody holds any more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace brindle {

class Asset {
  public:
    Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset();

    uint64_t assetId() const { return id_; }
    uint32_t revision() const { return revision_; }
    void touch() { ++revision_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Where the asset was loaded from (empty for assets made at run time).
    const std::string& sourcePath() const { return sourcePath_; }
    void setSourcePath(std::string p) { sourcePath_ = std::move(p); }

    // A live asset by id, or null.
    static std::shared_ptr<Asset> findLive(uint64_t id);

  private:
    uint64_t id_;
    uint32_t revision_ = 1;
    std::string name_;
    std::string sourcePath_;
    friend void registerLiveAsset(const std::shared_ptr<Asset>&);
};

// Makes an asset findable by id (for scene copies that refer to run-time assets).
void registerLiveAsset(const std::shared_ptr<Asset>& asset);

template <class T, class... Args>
std::shared_ptr<T> makeAsset(Args&&... args) {
    auto a = std::make_shared<T>(std::forward<Args>(args)...);
    registerLiveAsset(a);
    return a;
}

}  // namespace brindle
