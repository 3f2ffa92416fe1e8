/*
 * Converts logical UTF-8 into display-order UTF-8, one paragraph at a time: decode and cap the
 * text, split it at line feeds, rewrite digits, analyse direction, then emit display lines.
 * Wrapping chooses its breaks on the logical text and reorders each resulting line separately. If
 * the analysis fails, that paragraph is passed through in logical order with a warning, and the
 * others are still processed.
 */
#include "rtl_shaper.hpp"

#include <optional>
#include <utility>

#include "bidi_paragraph.hpp"
#include "line_breaker.hpp"
#include "utf8.hpp"

namespace brindle::text {

std::string WrappedText::joined() const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back('\n');
        out += lines[i];
    }
    return out;
}

RtlShaper::RtlShaper(RtlShaperConfig config) : config_(std::move(config)) {}

void RtlShaper::warn(const std::string& message) const {
    if (config_.warn) config_.warn(message);
}

// The cap counts code points, not bytes, and is applied before paragraphs are split, so the cut
// can fall in the middle of one. The warning is built before the resize because it reports the
// full count.
std::u32string RtlShaper::decodeLimited(std::string_view utf8) const {
    std::u32string codePoints = toCodePoints(utf8);
    if (codePoints.size() > config_.maxCodePoints) {
        warn("right-to-left shaper: text of " + std::to_string(codePoints.size()) +
             " code points cut to the first " + std::to_string(config_.maxCodePoints));
        codePoints.resize(config_.maxCodePoints);
    }
    return codePoints;
}

namespace {

// Works on a copy, so the caller's paragraph keeps its original digits; the fallback paths output
// that unmodified text.
std::optional<BidiParagraph> analyseParagraph(std::u32string_view paragraph, const RtlOptions& options) {
    std::u32string logical(paragraph);
    // Digits are rewritten before the bidi analysis: Arabic-Indic digits order as Arabic
    // numbers, not as European ones, and the levels must reflect the digits shown.
    applyDigitFormat(logical, options.digits);
    return BidiParagraph::analyse(logical, options.base);
}

}  // namespace

std::string RtlShaper::toDisplay(std::string_view logicalUtf8, const RtlOptions& options) const {
    const std::u32string text = decodeLimited(logicalUtf8);
    std::u32string display;
    bool firstParagraph = true;
    for (std::u32string_view paragraph : splitParagraphs(text)) {
        // Written before the analysis, so a paragraph that takes the fallback path still keeps its
        // separator. A "\r\n" in the input comes out as "\n".
        if (!firstParagraph) display.push_back(U'\n');
        firstParagraph = false;
        const std::optional<BidiParagraph> analysed = analyseParagraph(paragraph, options);
        if (!analysed) {
            warn("right-to-left shaper: bidi analysis failed; a paragraph is shown in logical order");
            display += paragraph;
            continue;
        }
        display += analysed->displayLine({0, paragraph.size()});
    }
    return toUtf8(display);
}

WrappedText RtlShaper::wrapToDisplay(std::string_view logicalUtf8, float maxWidth, const TextStyle& style,
                                     TextMeasure& measure, const RtlOptions& options) const {
    const std::u32string text = decodeLimited(logicalUtf8);
    WrappedText wrapped;
    for (std::u32string_view paragraph : splitParagraphs(text)) {
        const std::optional<BidiParagraph> analysed = analyseParagraph(paragraph, options);
        if (!analysed) {
            warn("right-to-left shaper: bidi analysis failed; a paragraph is shown in logical order");
            // The fallback skips line breaking, so this paragraph becomes one entry whatever
            // `maxWidth` is.
            wrapped.lines.push_back(toUtf8(paragraph));
            continue;
        }
        const LineBreakRequest request{
            .paragraph = analysed->logical(),
            .maxWidth = maxWidth,
            .widthOf =
                [&](std::size_t begin, std::size_t end) {
                    // Measures the candidate range in display form, the same form that is output
                    // below, because letter joining can change the glyphs and so the width. The
                    // indices refer to `analysed->logical()`, the text given to the breaker.
                    return measure.advanceWidth(toUtf8(analysed->displayLine({begin, end})), style);
                },
            .canSplitBefore = [&](std::size_t index) { return analysed->canSplitBefore(index); },
        };
        for (const LineRange& line : breakLines(request)) {
            wrapped.lines.push_back(toUtf8(analysed->displayLine(line)));
        }
    }
    return wrapped;
}

}  // namespace brindle::text
