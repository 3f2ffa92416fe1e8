#include "desktop/bindings/bundle_service/prefab_text.hpp"

#include <algorithm>

namespace brindle {

namespace {

// The deepest nesting of brackets outside strings; stops counting once past `limit`.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Result<nlohmann::json> parsePrefabText(std::string_view text, const PrefabTextLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Error{"the prefab is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    if (nestingDepth(text, limits.maxNesting) > limits.maxNesting)
        return Error{"the prefab nests deeper than " + std::to_string(limits.maxNesting) + " levels"};
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return Error{"the prefab is not JSON"};
    return document;
}

}  // namespace brindle
