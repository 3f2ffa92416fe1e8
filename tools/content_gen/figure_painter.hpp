// Draws a figure's front view with cairo: each solid becomes its outline seen from the front
// (ellipsoid -> ellipse, box -> rectangle, cylinder -> rounded rectangle or disc, cone ->
// triangle or disc), painted from the back to the front so nearer solids cover farther ones.
//
// Styles: Coloured (the solids' colours with dark outlines), Sticker (the solids' colours with
// white outlines, for cards: a coloured page's figure has dark lines, so the tracker does not take
// it for the card), Crayon (the same colours
// crayoned in as a child would, for coloured pages),
// LineArt (white inside, black outlines, small dark details filled black, for colouring pages)
// and Silhouette (everything solid black, for masks).
#pragma once

#include <cairo.h>

#include "content_gen/figure_builder.hpp"
#include "content_gen/random.hpp"

namespace brindle::content {

enum class FigureStyle { Coloured, Sticker, Crayon, LineArt, Silhouette };

// Where the figure goes: figure point (x, y) lands at device (originX + scale * x,
// originY - scale * y).
struct FigurePlacement {
    double originX = 0, originY = 0, scale = 1;
};

// Fits the figure's front bounds into the box (device units, y down), centred, keeping a margin.
FigurePlacement fitFigure(const Figure& figure, double left, double top, double width, double height);

// `crayon` draws the strokes of the Crayon style (without it, its areas are flat); the other
// styles do not use it.
void paintFigure(cairo_t* cr, const Figure& figure, const FigurePlacement& placement, FigureStyle style,
                 double outlineWidth, Random* crayon = nullptr);

}  // namespace brindle::content
