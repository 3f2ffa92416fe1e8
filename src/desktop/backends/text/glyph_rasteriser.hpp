// Draws one glyph of a face into an 8-bit coverage bitmap with FreeType, emboldening the
// outline when a family has no bold face of its own. Internal to the font engine.
#pragma once

#include <optional>

#include "font_face.hpp"
#include "pixel_image.hpp"

namespace brindle::text {

struct RasterGlyph {
    AlphaImage bitmap{};
    int bearingX = 0;  // pen position to the left column
    int bearingY = 0;  // baseline up to the top row
};

// Empty when FreeType cannot load or render the glyph (a damaged font).
std::optional<RasterGlyph> rasteriseGlyph(FontFace& face, unsigned glyph, int size26_6, bool embolden);

}  // namespace brindle::text
