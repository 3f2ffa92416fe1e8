// How a piece of text should look: which font family, how big, which weight. Shared by the
// right-to-left word wrap (which measures lines in a style) and the layout engine.
#pragma once

#include <string>

namespace brindle::text {

struct TextStyle {
    std::string family{};  // empty or unknown: the library's default family
    float sizePx = 16.0f;  // em size in pixels
    bool bold = false;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace brindle::text
