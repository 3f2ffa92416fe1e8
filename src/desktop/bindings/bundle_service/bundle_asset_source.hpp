// An AssetSource over the entries of an opened bundle, so that a prefab's asset paths
// ("clips/name_00.ogg") resolve inside the bundle and nowhere else.
#pragma once

#include <cstdint>
#include <string>

#include "desktop/backends/bundle/bundle.hpp"
#include "platform/asset_database.hpp"

namespace brindle {

class BundleAssetSource final : public AssetSource {
  public:
    // `serial` tells bundles of the same name apart, since the asset cache is keyed by describe().
    BundleAssetSource(const bundle::Bundle& bundle, std::uint64_t serial);

    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) override;
    std::string describe() const override { return description_; }

  private:
    const bundle::Bundle& bundle_;
    std::string description_;
};

}  // namespace brindle
