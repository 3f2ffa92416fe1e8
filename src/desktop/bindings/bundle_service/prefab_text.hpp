// The limits of a bundle's prefab text, a download: tighter than a scene file's, since a prefab
// is one object with its parts, parsed through base/json like every outside document.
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
