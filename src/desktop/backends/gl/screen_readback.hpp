// Reading the screen's back buffer: after the frame is drawn and before it is swapped, so the
// picture is exactly what will be shown. Images come out as RGB8 with row 0 at the top.
#pragma once

#include "base/result.hpp"
#include "desktop/backends/gl/image.hpp"

namespace brindle::gl {

// `rect` counts from the top-left; an empty rect reads the whole screen. A rect reaching past
// the screen is an error rather than a picture with undefined pixels.
Result<Image> readScreen(int screenWidth, int screenHeight, PixelRect rect = {});

}  // namespace brindle::gl
