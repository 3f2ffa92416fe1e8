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

std::optional<nlohmann::json> parsePrefabText(std::string_view text, std::string& error,
                                              const PrefabTextLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "the prefab is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    if (nestingDepth(text, limits.maxNesting) > limits.maxNesting) {
        error = "the prefab nests deeper than " + std::to_string(limits.maxNesting) + " levels";
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "the prefab is not JSON";
        return std::nullopt;
    }
    return document;
}

}  // namespace brindle
