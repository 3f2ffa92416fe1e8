#include "bidi_paragraph.hpp"

#include <algorithm>

namespace brindle::text {

namespace {

// Invisible characters that only steer bidi or joining; fonts rarely have glyphs for them, so
// a display-order string must not carry them. U+FEFF is also what FriBidi leaves behind when
// it merges lam and alef into one ligature.
bool isFormattingOnly(char32_t c) {
    return c == U'\u200C' || c == U'\u200D' || c == U'\u200E' || c == U'\u200F' || c == U'\u061C' ||
           (c >= U'\u202A' && c <= U'\u202E') || (c >= U'\u2066' && c <= U'\u2069') || c == U'\uFEFF';
}

FriBidiParType toFriBidi(BaseDirection base) {
    return base == BaseDirection::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
}

}  // namespace

std::optional<BidiParagraph> BidiParagraph::analyse(std::u32string_view logical, BaseDirection base) {
    BidiParagraph paragraph;
    paragraph.logical_.assign(logical);
    paragraph.chars_.assign(logical.begin(), logical.end());
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    paragraph.types_.resize(logical.size());
    paragraph.levels_.resize(logical.size());
    paragraph.direction_ = toFriBidi(base);
    if (logical.empty()) return paragraph;

    std::vector<FriBidiBracketType> brackets(logical.size());
    fribidi_get_bidi_types(paragraph.chars_.data(), length, paragraph.types_.data());
    fribidi_get_bracket_types(paragraph.chars_.data(), length, paragraph.types_.data(), brackets.data());
    const FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(
        paragraph.types_.data(), brackets.data(), length, &paragraph.direction_, paragraph.levels_.data());
    if (maxLevel == 0) return std::nullopt;
    return paragraph;
}

bool BidiParagraph::canSplitBefore(std::size_t index) const {
    return index < types_.size() && types_[index] != FRIBIDI_TYPE_NSM;
}

std::u32string BidiParagraph::displayLine(LineRange range) const {
    range.end = std::min(range.end, chars_.size());
    if (range.begin >= range.end) return {};
    const auto first = static_cast<std::ptrdiff_t>(range.begin);
    const auto last = static_cast<std::ptrdiff_t>(range.end);
    const auto length = static_cast<FriBidiStrIndex>(range.end - range.begin);

    std::vector<FriBidiChar> line(chars_.begin() + first, chars_.begin() + last);
    std::vector<FriBidiCharType> types(types_.begin() + first, types_.begin() + last);
    std::vector<FriBidiLevel> levels(levels_.begin() + first, levels_.begin() + last);

    // Joining is decided per line: a word split across lines shows each piece in its own
    // standalone forms instead of letters reaching towards a neighbour on another line.
    std::vector<FriBidiArabicProp> joining(line.size());
    fribidi_get_joining_types(line.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), length, joining.data(), line.data());
    if (fribidi_reorder_line(flags, types.data(), length, 0, direction_, levels.data(), line.data(),
                             nullptr) == 0) {
        return std::u32string(logical_.substr(range.begin, range.end - range.begin));
    }

    std::u32string display;
    display.reserve(line.size());
    for (FriBidiChar c : line) {
        const auto codePoint = static_cast<char32_t>(c);
        if (!isFormattingOnly(codePoint)) display.push_back(codePoint);
    }
    return display;
}

}  // namespace brindle::text
