// Replaces a file in one step: the bytes go to a temporary file beside it, are flushed to disk,
// and the temporary file is renamed over the target. Readers see the old file or the new one,
// never a half-written one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include "base/result.hpp"

namespace brindle::bundle {

Status<> writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace brindle::bundle
