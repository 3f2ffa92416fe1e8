/*
 * Reads assets by path out of one opened bundle and describes itself by that bundle's label and
 * serial. The bundle is held by reference, so it must outlive the source.
 */
#include "desktop/bindings/bundle_service/bundle_asset_source.hpp"

namespace brindle {

BundleAssetSource::BundleAssetSource(const bundle::Bundle& bundle, std::uint64_t serial)
    : bundle_(bundle), description_("bundle '" + bundle.label() + "' #" + std::to_string(serial)) {}

std::optional<std::vector<std::uint8_t>> BundleAssetSource::readBytes(const std::string& path) {
    auto bytes = bundle_.assetBytes(path);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.value().begin(), bytes.value().end());
}

}  // namespace brindle
