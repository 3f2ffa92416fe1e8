// Where things sit on a colouring page, in print pixels (2480 x 3508): the frame between the
// margin a printer cannot reach and the inner line, the ground the character stands on, the
// name below it.
#pragma once

namespace brindle::content {

inline constexpr double kPageMargin = 90;
inline constexpr double kPageOutline = 20;  // the lines a child colours up to
inline constexpr double kPageFrameInner = 330;
inline constexpr double kPageGroundTop = 2650;  // the character's feet are at 2700
inline constexpr double kPageGroundBottom = 2850;
inline constexpr double kPageNameTop = 2880, kPageNameHeight = 250;

}  // namespace brindle::content
