// The right-to-left shaper: turns logical-order Arabic, Persian or Hebrew text (as it is typed
// and stored) into display order, so that a renderer drawing code points one after another,
// left to right, shows it correctly. It resolves bidi levels, joins Arabic letters into their
// presentation forms (with lam-alef ligatures), mirrors brackets inside right-to-left runs,
// rewrites digits on request, and reorders each line on its own. Latin text comes out as it
// went in.
//
// The word-wrapping variant breaks the logical text into lines that fit a width in a style,
// measured through `TextMeasure`, and puts each line in display order separately; so the
// first line read from the right is the start of the text.
//
// Not here: glyphs, fonts, rendering (see font_library.hpp). Input is UTF-8; malformed bytes
// become U+FFFD and text past `RtlShaperConfig::maxCodePoints` is dropped with a warning.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "digit_format.hpp"
#include "text_measure.hpp"
#include "text_style.hpp"

namespace brindle::text {

enum class BaseDirection {
    RightToLeft,  // the paragraph is right-to-left whatever its first letter
    Auto,         // taken from the first strong letter; left-to-right when there is none
};

struct RtlOptions {
    DigitFormat digits = DigitFormat::Western;
    BaseDirection base = BaseDirection::RightToLeft;
};

struct WrappedText {
    std::vector<std::string> lines{};  // each in display order, top line first
    std::string joined() const;        // the lines separated by "\n"
};

struct RtlShaperConfig {
    std::size_t maxCodePoints = 65536;
    std::function<void(const std::string&)> warn{};
};

class RtlShaper {
  public:
    explicit RtlShaper(RtlShaperConfig config = {});

    // Display form of `logicalUtf8`; line feeds are kept and each paragraph is handled alone.
    std::string toDisplay(std::string_view logicalUtf8, const RtlOptions& options = {}) const;

    // Display form broken into lines no wider than `maxWidth` pixels in `style` (a word wider
    // than that on its own is split between letters). `maxWidth` <= 0 means no wrapping.
    WrappedText wrapToDisplay(std::string_view logicalUtf8, float maxWidth, const TextStyle& style,
                              TextMeasure& measure, const RtlOptions& options = {}) const;

  private:
    std::u32string decodeLimited(std::string_view utf8) const;
    void warn(const std::string& message) const;

    RtlShaperConfig config_;
};

}  // namespace brindle::text
