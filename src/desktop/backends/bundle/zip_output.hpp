// Writes a zip archive to memory, byte for byte the same for the same entries: entries in the
// order given, a fixed timestamp (1980-01-01 00:00), fixed permissions, and no extra fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bundle_error.hpp"

namespace brindle::bundle {

struct ZipOutputEntry {
    std::string name;
    std::span<const std::uint8_t> bytes;
    bool compress = true;  // false stores the bytes as they are (for already compressed media)
};

Result<std::vector<std::uint8_t>, BundleError> buildZip(const std::vector<ZipOutputEntry>& entries,
                                                        std::string_view label);

}  // namespace brindle::bundle
