/*
 * Parses prefab text with parseJson under the given byte and nesting limits, passing "the prefab"
 * as its name.
 */
#include "desktop/bindings/bundle_service/prefab_text.hpp"

#include "base/json/json_parse.hpp"

namespace brindle {

Result<nlohmann::json> parsePrefabText(std::string_view text, const PrefabTextLimits& limits) {
    return parseJson(text, {.maxBytes = limits.maxBytes, .maxDepth = limits.maxNesting}, "the prefab");
}

}  // namespace brindle
