// Greedy line breaking of one paragraph in logical order. Lines break at spaces; a word wider
// than the line on its own is split between characters. Width is asked of the caller, so the
// same rule serves the right-to-left word wrap (measuring display forms) and the layout engine
// (summing shaped advances).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace brindle::text {

struct LineRange {
    std::size_t begin = 0;  // code point indices into the paragraph, end exclusive
    std::size_t end = 0;
    friend bool operator==(LineRange, LineRange) = default;
};

struct LineBreakRequest {
    std::u32string_view paragraph{};  // no line feeds inside
    float maxWidth = 0.0f;            // <= 0 or not finite: no wrapping
    std::function<float(std::size_t begin, std::size_t end)> widthOf{};
    // False where a split would tear a character from its marks; null allows every split.
    std::function<bool(std::size_t index)> canSplitBefore{};
};

bool isBreakingSpace(char32_t codePoint);

// Lines in order. The spaces at a break belong to no line; an empty or all-space paragraph
// gives one empty line.
std::vector<LineRange> breakLines(const LineBreakRequest& request);

// Splits text at line feeds ("\r\n" counts as one), keeping empty paragraphs.
std::vector<std::u32string_view> splitParagraphs(std::u32string_view text);

}  // namespace brindle::text
