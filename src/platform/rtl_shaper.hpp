// The right-to-left shaper service: turns logical-order Arabic, Persian or Hebrew text (as the
// language files store it) into the display form the interface draws left to right.
//
//   std::string shown = RtlShaper::current().shape(name, RtlDigits::Western, true);
//   std::string block = RtlShaper::current().shapeWrapped(description, width, style,
//                                                         RtlDigits::Western, true);
//
// shape() joins and reorders one text (line feeds kept, each paragraph alone). shapeWrapped()
// first breaks the logical text into lines no wider than `width` pixels in `style` (font, size,
// weight, measured with the font's own metrics), then puts each line in display order, so the
// first line read from the right is the start of the text; lines are joined with "\n".
//
// What is installed: the rtl slot of the current engine's Services, which current() reads (the
// desktop's shaper on brindle_text); a fresh engine has a shaper that hands the text back
// unchanged (readable for left-to-right languages, wrong for the right-to-left ones, and logged
// once so the gap is visible).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui_text.hpp"

namespace brindle {

// Which digit shapes a right-to-left text shows.
enum class RtlDigits {
    Western,             // 0-9 as written
    ArabicIndic,         // U+0660..U+0669
    EasternArabicIndic,  // U+06F0..U+06F9
    Contextual,          // Arabic-Indic after Arabic-script letters, else Western
};

class RtlShaper {
  public:
    virtual ~RtlShaper() = default;
    // `rightToLeftBase`: the paragraph is right-to-left whatever its first letter; otherwise the
    // direction comes from the first strong letter.
    virtual std::string shape(std::string_view logicalText, RtlDigits digits, bool rightToLeftBase) = 0;
    // `width` <= 0 means no wrapping.
    virtual std::string shapeWrapped(std::string_view logicalText, float width, const ui::TextStyle& style,
                                     RtlDigits digits, bool rightToLeftBase) = 0;

    // The current engine's shaper (Services::rtl()).
    static RtlShaper& current();
};

// The default of a fresh engine: the text stays in logical order.
std::unique_ptr<RtlShaper> makePassThroughShaper();

}  // namespace brindle
