// What of the screen the scene's interface shows things on: the rectangles of every active
// graphic that can be seen (panels, pictures, labels) and every button of the active root
// canvases, for the player's own boxes to stand clear of. A graphic over most of the screen
// (a backdrop, a veil while loading) leaves no place clear and is not listed. And the scale the
// scene's interface is drawn at, for the player's boxes to match it.
#pragma once

#include <vector>

#include "platform/math.hpp"

namespace brindle::player {

// Pixels from the top-left of a screen of this size.
std::vector<Rect> interfaceCover(int screenWidth, int screenHeight);
// The largest scale factor of the active root canvases; 1 without any.
float interfaceScale();

}  // namespace brindle::player
