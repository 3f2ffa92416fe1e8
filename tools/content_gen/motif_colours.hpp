// The colours a child would reach for, shared by the scenes' motifs; only coloured and crayoned
// drawings show them.
#pragma once

#include "content_gen/colour.hpp"

namespace brindle::content {

inline constexpr Rgb kRed{214, 40, 40}, kOrange{247, 127, 0}, kYellow{252, 191, 73}, kGreen{56, 160, 80},
    kDarkGreen{36, 110, 60}, kBlue{40, 110, 220}, kSky{120, 190, 240}, kPurple{140, 80, 190},
    kPink{240, 120, 170}, kBrown{150, 95, 55}, kGrey{160, 166, 172}, kWhite{250, 250, 250},
    kCream{245, 225, 180}, kSilver{200, 205, 210};

}  // namespace brindle::content
