/*
 * Lays out decoded text at one size over a fallback chain. The text is split into paragraphs,
 * every code point gets a face, and HarfBuzz shapes runs of equal face. When wrapping, a first
 * shaping measures the paragraph for the line breaker; each resulting line is then shaped again to
 * place its glyphs. Glyph positions stay relative to their line until `stackAndAlign` knows all
 * widths and heights and moves them into the box.
 */
#include "layout_engine.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "line_breaker.hpp"

namespace brindle::text {

namespace {

// Covers the range below space, DEL and the range up to 0x9F. Newline and tab fall in it too, so
// they must be handled before this test.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Characters that have no look of their own (joiners, bidi marks, variation selectors, soft
// hyphen). A font need not have them; HarfBuzz hides them, so they are never "missing".
bool isDefaultIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isMark(char32_t c) {
    const hb_unicode_general_category_t category =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Marks and spaces stay in the face of the character before them when it has them, so a
// diacritic is positioned by the font of its base letter and a run is not cut at every space.
bool prefersPreviousFace(char32_t c) {
    return c == U' ' || c == U'\u00A0' || isMark(c);
}

// HarfBuzz positions are taken as 26.6 fixed point, 64 units to the pixel: 96 becomes 1.5.
float fromFixed(hb_position_t value) {
    return static_cast<float>(value) / 64.0f;
}

// Synthetic bold widens the advance by the same strength that thickens the outline. A zero advance
// stays zero, so a combining mark does not push the pen on. Measuring and placing both use this
// function, so they count bold text alike.
float emboldenedAdvance(const ChainFace& face, const hb_glyph_position_t& position, std::int32_t size26_6) {
    float advance = fromFixed(position.x_advance);
    if (face.embolden && position.x_advance != 0) advance += fromFixed(syntheticBoldStrength26_6(size26_6));
    return advance;
}

}  // namespace

// The chain is only viewed, not owned, so its faces must outlive the engine.
LayoutEngine::LayoutEngine(std::span<const ChainFace> chain, std::int32_t size26_6)
    : chain_(chain), size26_6_(size26_6) {}

// There is at least one paragraph: empty text gives one empty paragraph and "a\n" gives two, so a
// trailing newline adds a line. The three arrays grow in step, and `byteOffsets` leads back to the
// source text even where characters were dropped.
std::vector<LayoutEngine::Paragraph> LayoutEngine::splitIntoParagraphs(const DecodedText& text) const {
    std::vector<Paragraph> paragraphs(1);
    for (std::size_t i = 0; i < text.codePoints.size(); ++i) {
        char32_t c = text.codePoints[i];
        if (c == U'\n') {
            paragraphs.emplace_back();
            continue;
        }
        // Done before the control test, which would otherwise drop the tab and join the words
        // around it.
        if (c == U'\t') c = U' ';
        if (isControl(c)) continue;  // "\r" of "\r\n" and other controls draw nothing
        paragraphs.back().codePoints.push_back(c);
        paragraphs.back().hbText.push_back(static_cast<std::uint32_t>(c));
        paragraphs.back().byteOffsets.push_back(text.byteOffsets[i]);
    }
    return paragraphs;
}

int LayoutEngine::firstFaceWith(char32_t codePoint) const {
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        if (chain_[i].face->hasGlyph(codePoint)) return static_cast<int>(i);
    }
    return -1;
}

// A face keeps the character before it when that suits: ignorables always (they draw nothing),
// marks and spaces when the face has them. Everything else goes to the first face that has it.
int LayoutEngine::faceFor(char32_t codePoint, int previous) const {
    if (previous >= 0) {
        const FontFace& previousFace = *chain_[static_cast<std::size_t>(previous)].face;
        if (isDefaultIgnorable(codePoint)) return previous;
        if (prefersPreviousFace(codePoint) && previousFace.hasGlyph(codePoint)) return previous;
    }
    return firstFaceWith(codePoint);
}

// Adds each missing code point to `missing` once; the list is shared by the paragraphs of a
// layout, so a repeat in a later paragraph is not added either. Every entry of `faces` ends up a
// valid chain position, which `shape` relies on.
void LayoutEngine::assignFaces(Paragraph& paragraph, std::vector<char32_t>& missing) const {
    paragraph.faces.assign(paragraph.codePoints.size(), 0);
    int previous = -1;
    for (std::size_t i = 0; i < paragraph.codePoints.size(); ++i) {
        const char32_t c = paragraph.codePoints[i];
        int face = faceFor(c, previous);
        if (face < 0) {
            const bool reported = std::find(missing.begin(), missing.end(), c) != missing.end();
            if (!isDefaultIgnorable(c) && !reported) missing.push_back(c);
            face = previous >= 0 ? previous : 0;  // drawn as that face's missing-glyph box
        }
        paragraph.faces[i] = face;
        // Also set after a fallback, so a mark or ignorable that follows is judged against the
        // face really used.
        previous = face;
    }
}

// Cuts [begin, end) into runs of one face, shapes each and calls `emit` once per glyph with the
// chain position, glyph info and position. The faces must have been assigned first.
template <typename Emit>
void LayoutEngine::shape(const Paragraph& paragraph, std::size_t begin, std::size_t end, Emit&& emit) const {
    hb_buffer_t* buffer = hb_buffer_create();
    const std::uint32_t* data = paragraph.hbText.data();
    const auto length = static_cast<int>(paragraph.hbText.size());
    std::size_t runBegin = begin;
    while (runBegin < end) {
        const int faceIndex = paragraph.faces[runBegin];
        std::size_t runEnd = runBegin + 1;
        while (runEnd < end && paragraph.faces[runEnd] == faceIndex) ++runEnd;

        const ChainFace& chainFace = chain_[static_cast<std::size_t>(faceIndex)];
        // Faces are shared between sizes, so the size is set again before each run.
        chainFace.face->useSize(size26_6_);
        hb_buffer_clear_contents(buffer);
        // The whole paragraph is passed with the run as a window in it. HarfBuzz can see the
        // neighbouring characters, and cluster values index the paragraph: a run over 5 to 7
        // reports clusters 5 to 7, not 0 to 2.
        hb_buffer_add_utf32(buffer, data, length, static_cast<unsigned>(runBegin),
                            static_cast<int>(runEnd - runBegin));
        // Always left to right: right-to-left text is already in display order and its letters
        // already in presentation forms. A right-to-left script would make HarfBuzz join and
        // reorder it a second time, so such runs are shaped as script-neutral.
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        // Fills in only what is still unset, so the direction given above survives. The script
        // check must follow, because the script is guessed here.
        hb_buffer_guess_segment_properties(buffer);
        if (hb_script_get_horizontal_direction(hb_buffer_get_script(buffer)) == HB_DIRECTION_RTL) {
            hb_buffer_set_script(buffer, HB_SCRIPT_COMMON);
        }
        hb_shape(chainFace.face->hbFont(), buffer, nullptr, 0);

        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        // The arrays belong to the buffer, so they are used up before the next run clears it.
        for (unsigned g = 0; g < count; ++g) emit(faceIndex, infos[g], positions[g]);
        runBegin = runEnd;
    }
    hb_buffer_destroy(buffer);
}

// A glyph's advance goes to the first code point of its cluster. If two letters form one ligature
// 10 pixels wide they get 10 and 0; several glyphs in one cluster are summed.
std::vector<float> LayoutEngine::advancesPerCodePoint(const Paragraph& paragraph) const {
    std::vector<float> advances(paragraph.codePoints.size(), 0.0f);
    shape(paragraph, 0, paragraph.codePoints.size(),
          [&](int face, const hb_glyph_info_t& info, const hb_glyph_position_t& position) {
              if (info.cluster < advances.size()) {
                  advances[info.cluster] +=
                      emboldenedAdvance(chain_[static_cast<std::size_t>(face)], position, size26_6_);
              }
          });
    return advances;
}

// Shapes one line and appends its glyphs to the array shared by all lines, noting the first index
// and count. The line width is the final pen position of this shaping, not the sum measured for
// breaking.
LayoutEngine::PlacedLine LayoutEngine::placeLine(const Paragraph& paragraph, std::size_t begin,
                                                 std::size_t end,
                                                 std::vector<PositionedGlyph>& glyphs) const {
    PlacedLine placed;
    placed.line.firstGlyph = glyphs.size();
    float pen = 0.0f;
    shape(
        paragraph, begin, end,
        [&](int face, const hb_glyph_info_t& info, const hb_glyph_position_t& position) {
            const ChainFace& chainFace = chain_[static_cast<std::size_t>(face)];
            PositionedGlyph glyph;
            glyph.face = chainFace.id;
            glyph.glyph = info.codepoint;
            glyph.x = pen + fromFixed(position.x_offset);
            // HarfBuzz offsets grow upwards while y in the layout grows downwards, hence the sign.
            glyph.y = -fromFixed(position.y_offset);  // relative to the baseline until the line is placed
            glyph.embolden = chainFace.embolden;
            glyph.byteOffset =
                info.cluster < paragraph.byteOffsets.size() ? paragraph.byteOffsets[info.cluster] : 0;
            glyphs.push_back(glyph);
            pen += emboldenedAdvance(chainFace, position, size26_6_);
            // Holds chain positions, not face ids, because `stackAndAlign` indexes the chain with
            // them.
            if (std::find(placed.facesUsed.begin(), placed.facesUsed.end(), face) == placed.facesUsed.end()) {
                placed.facesUsed.push_back(face);
            }
        });
    placed.line.glyphCount = glyphs.size() - placed.line.firstGlyph;
    placed.line.width = pen;
    return placed;
}

void LayoutEngine::stackAndAlign(std::vector<PlacedLine>& lines, TextLayout& layout,
                                 const TextBox& box) const {
    float contentWidth = 0.0f;
    for (const PlacedLine& placed : lines) contentWidth = std::max(contentWidth, placed.line.width);
    // Each line is as tall as the tallest face on it, so tall scripts are never clipped by the
    // spacing of a shorter primary face.
    std::vector<float> baselines;
    float top = 0.0f;
    for (PlacedLine& placed : lines) {
        // A blank line has no glyphs, so it takes its height from the first face of the chain.
        if (placed.facesUsed.empty()) placed.facesUsed.push_back(0);
        FaceMetrics tallest;
        for (int face : placed.facesUsed) {
            FontFace& fontFace = *chain_[static_cast<std::size_t>(face)].face;
            fontFace.useSize(size26_6_);
            const FaceMetrics m = fontFace.metrics();
            tallest.ascender = std::max(tallest.ascender, m.ascender);
            tallest.descender = std::max(tallest.descender, m.descender);
            tallest.lineHeight = std::max(tallest.lineHeight, m.lineHeight);
        }
        // The spare height is split evenly above and below: line height 24, ascender 15 and
        // descender 5 leave 4, so the baseline is at top + 2 + 15.
        const float gap = tallest.lineHeight - tallest.ascender - tallest.descender;
        placed.line.top = top;
        placed.line.height = tallest.lineHeight;
        placed.line.baseline = top + gap / 2.0f + tallest.ascender;
        top += tallest.lineHeight;
    }
    const float contentHeight = top;

    // Without a box width, lines are aligned against the widest one. In a box of 100, a line of 60
    // starts at 20 when centred and at 40 when right-aligned.
    const float reference = box.width > 0.0f ? box.width : contentWidth;
    float shiftY = 0.0f;
    // Text taller than the box gives a negative shift: middle alignment then overflows equally at
    // both ends, bottom alignment at the top. Without a box height the text stays at the top.
    if (box.height > 0.0f && box.vertical == VerticalAlign::Middle)
        shiftY = (box.height - contentHeight) / 2.0f;
    if (box.height > 0.0f && box.vertical == VerticalAlign::Bottom) shiftY = box.height - contentHeight;

    for (PlacedLine& placed : lines) {
        LayoutLine& line = placed.line;
        if (box.horizontal == HorizontalAlign::Centre) line.x = (reference - line.width) / 2.0f;
        if (box.horizontal == HorizontalAlign::Right) line.x = reference - line.width;
        line.top += shiftY;
        line.baseline += shiftY;
        // Turns line-relative positions into layout positions. It adds to the stored values, so it
        // must run exactly once per line.
        for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[g].x += line.x;
            layout.glyphs[g].y += line.baseline;
        }
        layout.lines.push_back(line);
    }
    layout.contentWidth = contentWidth;
    layout.contentHeight = contentHeight;
}

TextLayout LayoutEngine::layout(const DecodedText& text, const TextBox& box) const {
    TextLayout layout;
    layout.size26_6 = size26_6_;
    std::vector<PlacedLine> lines;
    for (Paragraph& paragraph : splitIntoParagraphs(text)) {
        assignFaces(paragraph, layout.missing);
        const bool wrapping = box.wrap && box.width > 0.0f;
        std::vector<float> prefix;
        if (wrapping) {
            const std::vector<float> advances = advancesPerCodePoint(paragraph);
            // One entry longer than the advances, starting at 0, so any range is one subtraction:
            // advances 5, 7, 6 give 0, 5, 12, 18, and the range from 1 to 3 is 18 - 5 = 13 wide.
            prefix.resize(advances.size() + 1, 0.0f);
            std::partial_sum(advances.begin(), advances.end(), prefix.begin() + 1);
        }
        // `prefix` is empty when not wrapping, so `widthOf` may only be called with a positive
        // `maxWidth`. Refusing a split before a mark keeps it on the line of its base letter.
        const LineBreakRequest request{
            .paragraph = paragraph.codePoints,
            .maxWidth = wrapping ? box.width : 0.0f,
            .widthOf = [&](std::size_t begin, std::size_t end) { return prefix[end] - prefix[begin]; },
            .canSplitBefore = [&](std::size_t index) { return !isMark(paragraph.codePoints[index]); },
        };
        const std::vector<LineRange> ranges = breakLines(request);
        // Ranges 0 to 5 and 6 to 9 leave out a space at 5; 0 to 5 and 5 to 9 touch. Only ranges of
        // the same paragraph are compared, so a newline does not count as a split word.
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            // The spaces at a break belong to no line: lines that touch were cut inside a word.
            if (i > 0 && ranges[i - 1].end == ranges[i].begin) layout.wordSplit = true;
            lines.push_back(placeLine(paragraph, ranges[i].begin, ranges[i].end, layout.glyphs));
        }
    }
    // Runs after the last paragraph, since alignment needs the widest line and the total height.
    stackAndAlign(lines, layout, box);
    return layout;
}

}  // namespace brindle::text
