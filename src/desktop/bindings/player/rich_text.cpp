/*
 * Copies a label's text in one pass, skipping recognised tags whole; tags are not paired, so a
 * lone closing tag goes too.
 */
#include "desktop/bindings/player/rich_text.hpp"

#include <array>

namespace brindle::player {

namespace {

// Length of the tag starting at text[at] ('<'), or 0 when it is not one of the known tags.
size_t tagLength(std::string_view text, size_t at) {
    static constexpr std::array<std::string_view, 4> kNames{"b", "i", "size", "color"};
    // This is at most text.size(), so the substr() below cannot throw when '<' ends the text.
    size_t pos = at + 1;
    const bool closing = pos < text.size() && text[pos] == '/';
    if (closing) ++pos;
    for (std::string_view name : kNames) {
        // A matching name is not enough, what follows it decides: "<b>" gives 3, while "<bold>"
        // matches b, finds 'o' and ends at 0.
        if (text.substr(pos, name.size()) != name) continue;
        size_t end = pos + name.size();
        if (end < text.size() && text[end] == '>') return end + 1 - at;
        const bool takesValue = name == "size" || name == "color";
        if (takesValue && !closing && end < text.size() && text[end] == '=') {
            // A value holding another '<' is refused, so "<size=<b>" loses only its inner "<b>".
            const size_t close = text.find('>', end);
            if (close != std::string_view::npos &&
                text.substr(end, close - end).find('<') == std::string_view::npos)
                return close + 1 - at;
        }
    }
    return 0;
}

}  // namespace

std::string stripRichTextTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            if (size_t skip = tagLength(text, i)) {
                i += skip;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace brindle::player
