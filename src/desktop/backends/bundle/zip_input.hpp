// Reads every entry of an untrusted zip archive into memory within `BundleLimits`: entry count,
// names, per-entry and total sizes and the compression ratio are checked from the central
// directory before anything is inflated, and inflation never produces more than the declared
// size. The CRC of each entry is checked by libzip as it is read. Directory entries are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bundle_error.hpp"
#include "bundle_limits.hpp"

namespace brindle::bundle {

struct ZipEntry {
    std::string name;
    std::uint64_t compressedSize = 0;
    std::vector<std::uint8_t> bytes;
};

Result<std::vector<ZipEntry>, BundleError> readZipFile(const std::filesystem::path& path,
                                                       std::string_view label, const BundleLimits& limits);
Result<std::vector<ZipEntry>, BundleError> readZipBytes(std::span<const std::uint8_t> bytes,
                                                        std::string_view label, const BundleLimits& limits);

}  // namespace brindle::bundle
