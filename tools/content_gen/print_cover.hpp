// The first sheet of the print file, for the parent: what Brindle is, how to print, cut and
// colour the sheets that follow, how to start the application, and what is on which sheet.
#pragma once

#include <cairo.h>

#include <vector>

#include "content_gen/character_catalog.hpp"

namespace brindle::content {

// The square at the top of the cover, in points, where the Brindle logo and its name stand.
struct CoverLogoBox {
    double x, y, size;
};
CoverLogoBox coverLogoBox();

// Draws the cover in points (A4 = 595.3 x 841.9) from the origin, with its sheet number and the
// first few cards.
void drawPrintCover(cairo_t* cr, const std::vector<CharacterDefinition>& characters);

// A sheet's number at the bottom centre of an A4 sheet drawn in points.
void drawSheetNumber(cairo_t* cr, int sheet);

}  // namespace brindle::content
