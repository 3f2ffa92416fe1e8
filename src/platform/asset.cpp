/*
 * Numbers assets as they are constructed and keeps a process-wide table of weak pointers, filled
 * by registerLiveAsset, so that findLive can return an asset by id without the table keeping it
 * alive.
 */
#include "platform/asset.hpp"

#include <unordered_map>

namespace brindle {

namespace {
uint64_t gNextAssetId = 1;
std::unordered_map<uint64_t, std::weak_ptr<Asset>>& liveAssets() {
    static std::unordered_map<uint64_t, std::weak_ptr<Asset>> m;
    return m;
}
}  // namespace

Asset::Asset() : id_(gNextAssetId++) {}

Asset::~Asset() {
    // Does nothing for an asset that was never registered.
    liveAssets().erase(id_);
}

void registerLiveAsset(const std::shared_ptr<Asset>& asset) {
    if (asset) liveAssets()[asset->id_] = asset;
}

std::shared_ptr<Asset> Asset::findLive(uint64_t id) {
    auto it = liveAssets().find(id);
    return it == liveAssets().end() ? nullptr : it->second.lock();
}

}  // namespace brindle
