// The one question the right-to-left word wrap asks of a font engine: how wide is this text?
// `FontLibrary` answers it with real font metrics; tests answer it with a fixed advance.
#pragma once

#include <string_view>

#include "text_style.hpp"

namespace brindle::text {

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;

    // Advance width in pixels of `utf8` drawn on one line, in the order given, in `style`.
    virtual float advanceWidth(std::string_view utf8, const TextStyle& style) = 0;
};

}  // namespace brindle::text
