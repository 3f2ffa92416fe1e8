/*
 * Adapts the platform's right-to-left interface to brindle_text: both shaping calls turn their
 * digit and base-direction arguments into RtlOptions and hand the logical text to shaper_.
 * Wrapping also needs line widths, so shapeWrapped converts the interface style and passes
 * measure_ along. The shaper's warnings go to the log.
 */
#include "desktop/bindings/rtl/text_rtl_shaper.hpp"

#include "base/log.hpp"

namespace brindle {

namespace {

text::DigitFormat digitFormatOf(RtlDigits digits) {
    switch (digits) {
        case RtlDigits::ArabicIndic:
            return text::DigitFormat::ArabicIndic;
        case RtlDigits::EasternArabicIndic:
            return text::DigitFormat::EasternArabicIndic;
        case RtlDigits::Contextual:
            return text::DigitFormat::Contextual;
        // Western leaves the switch for the return below, which also answers a value outside the
        // enumeration.
        case RtlDigits::Western:
            break;
    }
    return text::DigitFormat::Western;
}

text::RtlOptions optionsOf(RtlDigits digits, bool rightToLeftBase) {
    // False gives Auto, not a forced left-to-right base.
    return {digitFormatOf(digits),
            rightToLeftBase ? text::BaseDirection::RightToLeft : text::BaseDirection::Auto};
}

}  // namespace

TextRtlShaper::TextRtlShaper(text::TextMeasure& measure)
    : measure_(measure), shaper_(text::RtlShaperConfig{.warn = [](const std::string& m) {
          logWarning("right-to-left shaper: " + m);
      }}) {}

std::string TextRtlShaper::shape(std::string_view logicalText, RtlDigits digits, bool rightToLeftBase) {
    return shaper_.toDisplay(logicalText, optionsOf(digits, rightToLeftBase));
}

std::string TextRtlShaper::shapeWrapped(std::string_view logicalText, float width, const ui::TextStyle& style,
                                        RtlDigits digits, bool rightToLeftBase) {
    return shaper_
        .wrapToDisplay(logicalText, width, textStyleOf(style), measure_, optionsOf(digits, rightToLeftBase))
        .joined();
}

text::TextStyle TextRtlShaper::textStyleOf(const ui::TextStyle& style) {
    // Only the weight is carried over: Italic alone gives false, and BoldAndItalic comes out as
    // plain bold.
    const bool bold =
        style.fontStyle == ui::FontStyle::Bold || style.fontStyle == ui::FontStyle::BoldAndItalic;
    return {style.font ? style.font->family() : std::string(), static_cast<float>(style.fontSize), bold};
}

}  // namespace brindle
