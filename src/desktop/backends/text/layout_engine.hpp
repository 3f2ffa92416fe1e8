// Turns decoded text into a `TextLayout` with one fallback chain at one size: picks a face for
// every code point, shapes the runs with HarfBuzz left to right, breaks paragraphs into lines,
// stacks and aligns them. Internal to the font engine; `FontLibrary::layoutText` is the way in.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "font_face.hpp"
#include "text_layout.hpp"
#include "utf8.hpp"

namespace brindle::text {

struct ChainFace {
    FontFace* face = nullptr;
    std::uint32_t id = 0;
    bool embolden = false;
};

class LayoutEngine {
  public:
    // `chain` must not be empty; its first face also draws code points no face has.
    LayoutEngine(std::span<const ChainFace> chain, std::int32_t size26_6);

    TextLayout layout(const DecodedText& text, const TextBox& box) const;

  private:
    struct Paragraph {
        std::u32string codePoints{};
        std::vector<std::uint32_t> hbText{};  // the same code points in HarfBuzz's type
        std::vector<std::size_t> byteOffsets{};
        std::vector<int> faces{};  // chain index per code point
    };
    struct PlacedLine {
        LayoutLine line{};
        std::vector<int> facesUsed{};
    };

    std::vector<Paragraph> splitIntoParagraphs(const DecodedText& text) const;
    void assignFaces(Paragraph& paragraph, std::vector<char32_t>& missing) const;
    int firstFaceWith(char32_t codePoint) const;
    int faceFor(char32_t codePoint, int previous) const;

    // Shapes [begin, end) of the paragraph run by run; calls `emit(chainIndex, info, position)`
    // for every glyph, left to right.
    template <typename Emit>
    void shape(const Paragraph& paragraph, std::size_t begin, std::size_t end, Emit&& emit) const;
    std::vector<float> advancesPerCodePoint(const Paragraph& paragraph) const;

    PlacedLine placeLine(const Paragraph& paragraph, std::size_t begin, std::size_t end,
                         std::vector<PositionedGlyph>& glyphs) const;
    void stackAndAlign(std::vector<PlacedLine>& lines, TextLayout& layout, const TextBox& box) const;

    std::span<const ChainFace> chain_;
    std::int32_t size26_6_;
};

}  // namespace brindle::text
