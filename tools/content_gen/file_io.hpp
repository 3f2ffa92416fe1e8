// Whole-file reads and atomic whole-file writes (temporary file in the same folder, then rename),
// so an interrupted build never leaves a half-written asset that looks complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace brindle::content {

// Refuses files larger than maxBytes: sources are small, a huge one is a mistake.
Result<std::string> readTextFile(const std::filesystem::path& path, std::uintmax_t maxBytes = 16u << 20);
Result<std::vector<std::uint8_t>> readBinaryFile(const std::filesystem::path& path,
                                                 std::uintmax_t maxBytes = 256u << 20);

// Creates the parent folders, writes to "<name>.tmp-<unique>" and renames it over the target.
Status<> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
Status<> writeFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace brindle::content
