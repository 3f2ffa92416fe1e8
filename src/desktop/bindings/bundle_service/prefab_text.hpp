// Reads a bundle's prefab text into JSON within bounds: the scene-file loader walks objects
// recursively, so a download must not be able to nest deep enough to exhaust the stack.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/result.hpp"

namespace brindle {

struct PrefabTextLimits {
    std::size_t maxBytes = 16u << 20;
    int maxNesting = 256;  // arrays and objects inside one another
};

// The parsed document, or why it was refused.
Result<nlohmann::json> parsePrefabText(std::string_view text, const PrefabTextLimits& limits = {});

}  // namespace brindle
