// Rich-text markup of interface labels: the tags <b>, <i>, <size=..> and <color=..> (and their
// closing forms) are taken out before layout, so a label never shows its markup. Their styling
// is not applied: a label is drawn in its own style and colour. Anything else in angle brackets
// is ordinary text.
#pragma once

#include <string>
#include <string_view>

namespace brindle::player {

std::string stripRichTextTags(std::string_view text);

}  // namespace brindle::player
