// The result of laying out a text: glyphs placed in a box, line by line. Text arrives in
// display order (right-to-left scripts already passed through the RtlShaper) and is placed
// strictly left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brindle::text {

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Pixels, from the box's top-left corner, y down (the interface's convention).
struct TextBox {
    float width = 0.0f;   // <= 0: no wrapping, lines aligned against the widest line
    float height = 0.0f;  // <= 0: vertical alignment is top
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;  // break lines at spaces to fit `width`; "\n" always breaks

    friend bool operator==(const TextBox&, const TextBox&) = default;
};

struct PositionedGlyph {
    std::uint32_t face = 0;   // face id in the font library
    std::uint32_t glyph = 0;  // glyph index in that face (0: the face's missing-glyph box)
    float x = 0.0f;           // pen position on the baseline, in box pixels
    float y = 0.0f;
    bool embolden = false;       // synthetic bold: draw the regular face thickened
    std::size_t byteOffset = 0;  // where the glyph's characters start in the UTF-8 text
};

struct LayoutLine {
    float x = 0.0f;         // left edge after alignment
    float baseline = 0.0f;  // y of the baseline
    float top = 0.0f;       // y of the line's top
    float width = 0.0f;
    float height = 0.0f;
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
};

struct TextLayout {
    std::vector<PositionedGlyph> glyphs{};
    std::vector<LayoutLine> lines{};
    std::vector<char32_t> missing{};  // distinct code points no font of the chain has
    float contentWidth = 0.0f;        // widest line
    float contentHeight = 0.0f;       // sum of line heights
    std::int32_t size26_6 = 0;        // the em size the glyphs were shaped at, in 1/64 pixel
    bool truncated = false;           // the text was longer than the layout limit
    bool wordSplit = false;           // a word wider than the box was broken between characters
};

}  // namespace brindle::text
