/*
 * Turns a glyph index into a tightly packed coverage bitmap: set the size, load the outline,
 * embolden it if asked, render, then copy. The copy matters because FreeType reuses the face's
 * glyph slot at the next load.
 */
#include "glyph_rasteriser.hpp"

#include FT_OUTLINE_H

#include <cstdlib>

namespace brindle::text {

namespace {

bool copyCoverage(const FT_Bitmap& source, AlphaImage& target) {
    target.width = static_cast<int>(source.width);
    target.height = static_cast<int>(source.rows);
    target.pixels.assign(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height), 0);
    // A glyph without pixels, such as a space, is a success and not a failure.
    if (target.pixels.empty()) return true;
    const bool gray = source.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!gray && !mono) return false;
    const int pitch = source.pitch;
    // A negative pitch means the rows are stored bottom-up; the buffer then starts at the last row.
    const unsigned char* firstRow =
        pitch >= 0 ? source.buffer : source.buffer + (source.rows - 1) * std::abs(pitch);
    for (int y = 0; y < target.height; ++y) {
        // With 3 rows and pitch -4 the rows are read at offsets 8, 4 and 0, so the target is
        // top-down.
        const unsigned char* row = firstRow + y * pitch;
        for (int x = 0; x < target.width; ++x) {
            // Mono rows hold 8 pixels a byte, highest bit first: x 10 is bit 5 of byte 1.
            const unsigned char value = gray ? row[x] : ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0;
            target.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) +
                          static_cast<std::size_t>(x)] = value;
        }
    }
    return true;
}

}  // namespace

std::optional<RasterGlyph> rasteriseGlyph(FontFace& face, unsigned glyph, int size26_6, bool embolden) {
    face.useSize(size26_6);
    FT_Face ft = face.ftFace();
    if (FT_Load_Glyph(ft, glyph, kGlyphLoadFlags | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
    FT_GlyphSlot slot = ft->glyph;
    // Must come between loading and rendering, as it changes the outline and not the pixels.
    if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, syntheticBoldStrength26_6(size26_6));
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
    RasterGlyph raster;
    if (!copyCoverage(slot->bitmap, raster.bitmap)) return std::nullopt;
    raster.bearingX = slot->bitmap_left;
    raster.bearingY = slot->bitmap_top;
    return raster;
}

}  // namespace brindle::text
