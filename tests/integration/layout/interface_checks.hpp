// Checks of an interface as the player drew it, against the frame read back: buttons a press
// could land on twice, labels not fully drawn, labels that do not stand out from what is behind
// them. Each problem found is one line naming the object.
#pragma once

#include <string>
#include <vector>

#include "desktop/backends/gl/image.hpp"
#include "desktop/bindings/player/player.hpp"
#include "platform/math.hpp"

namespace brindle::layout_check {

// The least contrast a label must have against every pixel behind its text.
inline constexpr double kMinimumContrast = 4.5;

// The contrast ratio of two colours (1 to 21), from their relative luminance in sRGB.
double contrastRatio(Color a, Color b);

// The problems of the frame `player` drew last; `frame` is its capture (RGB, top row first).
//   - Two active buttons overlap, unless the later one sits on a panel (an opaque graphic of one
//     of its parents, drawn after the earlier button) that covers the overlap: presses there
//     reach only the panel's button.
//   - A button or a label's text reaches past the edge of the screen.
//   - A label's text does not fit its rectangle (the layout cut, left out or overflowed some
//     of it), or nothing of it was drawn.
//   - A label has less than kMinimumContrast against a pixel behind its text: inside its text's
//     bounds, outside every glyph, and not under an opaque graphic drawn after it (a panel in
//     front hides that part of the label; one that covers all of it hides the label).
//   - The camera's status (while it has a text) is not drawn, does not fit its box, reaches past
//     the screen, hides an active button, an opaque graphic or a label's text, or has less than
//     kMinimumContrast against its box.
std::vector<std::string> interfaceProblems(const player::DesktopPlayer& player, const gl::Image& frame);

}  // namespace brindle::layout_check
