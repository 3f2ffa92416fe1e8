// libFuzzer target: any bytes handed to Bundle::openBytes must be refused or opened cleanly,
// and an opened bundle must answer every read of its own manifest.
#include <cstddef>
#include <cstdint>

#include "desktop/backends/bundle/bundle.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brindle::bundle::BundleLimits limits;
    limits.maxTotalBytes = 16u << 20;
    limits.maxEntryBytes = 8u << 20;
    const auto bundle = brindle::bundle::Bundle::openBytes({data, size}, "fuzz", limits);
    if (!bundle) return 0;
    for (const auto& name : bundle.value().objectNames()) (void)bundle.value().prefabJson(name);
    for (const auto& asset : bundle.value().manifest().assets) (void)bundle.value().assetBytes(asset.path);
    return 0;
}
