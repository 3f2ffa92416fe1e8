// One paragraph after the bidi analysis: its resolved levels and base direction, from which
// any range of it can be turned into a display-order line. Internal to the shaper.
#pragma once

#include <fribidi.h>

#include <optional>
#include <string>
#include <vector>

#include "line_breaker.hpp"
#include "rtl_shaper.hpp"

namespace brindle::text {

class BidiParagraph {
  public:
    // Empty when FriBidi cannot analyse the text (it fails only on memory exhaustion).
    static std::optional<BidiParagraph> analyse(std::u32string_view logical, BaseDirection base);

    std::u32string_view logical() const { return logical_; }
    bool canSplitBefore(std::size_t index) const;

    // The characters of `range` joined, shaped, mirrored and reordered as one line; bidi
    // controls and joiners, whose work is done by then, are left out.
    std::u32string displayLine(LineRange range) const;

  private:
    std::u32string logical_{};
    std::vector<FriBidiChar> chars_{};
    std::vector<FriBidiCharType> types_{};
    std::vector<FriBidiLevel> levels_{};
    FriBidiParType direction_ = FRIBIDI_PAR_RTL;
};

}  // namespace brindle::text
