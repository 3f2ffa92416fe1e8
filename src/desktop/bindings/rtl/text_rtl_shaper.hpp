// The desktop's right-to-left shaper service: the platform's RtlShaper (rtl_shaper.hpp) on
// brindle_text's RtlShaper, with a TextMeasure (normally the application's FontLibrary) for the
// widths of the word wrap, so lines break where the interface's own fonts run out of room.
//
//   auto fonts = text::FontLibrary::load();
//   engine.services().setRtl(std::make_unique<TextRtlShaper>(*fonts.library));
//
// The measure must outlive the shaper, and so the engine it is installed in. An interface style
// maps to a text style as: the font's family (the library's default family when the style has no
// font), the size in pixels, and bold for the bold and bold-italic styles.
#pragma once

#include "desktop/backends/text/rtl_shaper.hpp"
#include "desktop/backends/text/text_measure.hpp"
#include "platform/rtl_shaper.hpp"

namespace brindle {

class TextRtlShaper final : public RtlShaper {
  public:
    explicit TextRtlShaper(text::TextMeasure& measure);

    std::string shape(std::string_view logicalText, RtlDigits digits, bool rightToLeftBase) override;
    std::string shapeWrapped(std::string_view logicalText, float width, const ui::TextStyle& style,
                             RtlDigits digits, bool rightToLeftBase) override;

    static text::TextStyle textStyleOf(const ui::TextStyle& style);

  private:
    text::TextMeasure& measure_;
    text::RtlShaper shaper_;
};

}  // namespace brindle
