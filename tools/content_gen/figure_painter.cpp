/*
 * Draws a figure's front view by painting its solids from far to near. fitFigure derives a scale
 * and origin from the figure's bounds; paintFigure applies them, orders the solids by the depth of
 * their centres, and fills and strokes each outline in the chosen style. Outlines are built in the
 * solid's own turned frame but painted in the figure's frame, so the turn affects the path and not
 * the pen.
 */
#include "content_gen/figure_painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "content_gen/cairo_paths.hpp"
#include "content_gen/colour.hpp"
#include "content_gen/sketch.hpp"

namespace brindle::content {

namespace {

double luminance(const Rgb& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Scales a unit circle to w by h, neither of which may be zero, as cairo rejects a scale it cannot
// invert. Restoring before the caller strokes keeps the line evenly wide, because cairo shapes the
// pen by the matrix in force at the stroke.
void ellipsePath(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_scale(cr, w / 2, h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// The front outline of a solid, in a frame centred on the solid (y up).
void outlinePath(cairo_t* cr, const Shape& s) {
    const double w = s.size[0], h = s.size[1];
    switch (s.kind) {
        case ShapeKind::Ellipsoid:
            ellipsePath(cr, w, h);
            break;
        case ShapeKind::Box:
            cairo_rectangle(cr, -w / 2, -h / 2, w, h);
            break;
        case ShapeKind::Cylinder:
            // Along z the cylinder is seen end on, as a disc. For the other axes w and h already
            // give the lying or standing form.
            if (s.axis == Axis::Z) {
                ellipsePath(cr, w, h);
            } else {
                roundedRectangle(cr, -w / 2, -h / 2, w, h, 0.2 * std::min(w, h));
            }
            break;
        case ShapeKind::Cone:
            if (s.axis == Axis::Z) {
                ellipsePath(cr, w, h);
            } else if (s.axis == Axis::X) {
                cairo_move_to(cr, w / 2, 0);
                cairo_line_to(cr, -w / 2, h / 2);
                cairo_line_to(cr, -w / 2, -h / 2);
                cairo_close_path(cr);
            } else {
                cairo_move_to(cr, 0, h / 2);
                cairo_line_to(cr, w / 2, -h / 2);
                cairo_line_to(cr, -w / 2, -h / 2);
                cairo_close_path(cr);
            }
            break;
    }
}

// Both limits must hold: an eye, with luminance about 0.09 and longest side 0.042, counts as a
// detail, while a shoe 0.11 wide does not, however dark.
bool isDarkDetail(const Shape& s) {
    return luminance(s.colour) < 0.2 && std::max(s.size[0], s.size[1]) < 0.06;
}

}  // namespace

// Takes the smaller ratio so that both directions fit, and needs a figure with at least one solid.
// Bounds of 0 to 0.5 by 0 to 1 in a 100 by 100 box at the top left corner give scale 100, originX
// 25 and originY 100: y = 0 lands at the bottom edge and y = 1 at the top.
FigurePlacement fitFigure(const Figure& figure, double left, double top, double width, double height) {
    const auto b = figure.frontBounds();
    const double figureWidth = b[2] - b[0], figureHeight = b[3] - b[1];
    const double scale = std::min(width / figureWidth, height / figureHeight);
    FigurePlacement placement;
    placement.scale = scale;
    placement.originX = left + width / 2 - scale * (b[0] + b[2]) / 2;
    placement.originY = top + height / 2 + scale * (b[1] + b[3]) / 2;
    return placement;
}

void paintFigure(cairo_t* cr, const Figure& figure, const FigurePlacement& placement, FigureStyle style,
                 double outlineWidth, Random* crayon) {
    std::vector<std::size_t> order(figure.shapes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The front faces -z, so larger z is farther away and comes first. The stable sort keeps list
    // order at equal depth, which puts props over body solids.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return figure.shapes[a].centre[2] > figure.shapes[b].centre[2];
    });
    cairo_save(cr);
    cairo_translate(cr, placement.originX, placement.originY);
    cairo_scale(cr, placement.scale, -placement.scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The pen is measured in figure units here, so the scale is divided out: width 3 at scale 300
    // becomes 0.01 and is drawn 3 wide.
    cairo_set_line_width(cr, outlineWidth / placement.scale);
    for (std::size_t index : order) {
        const Shape& s = figure.shapes[index];
        cairo_save(cr);
        cairo_translate(cr, s.centre[0], s.centre[1]);
        cairo_rotate(cr, s.rollDegrees * std::numbers::pi / 180.0);
        cairo_new_path(cr);
        outlinePath(cr, s);
        // Brings back the figure's frame but keeps the path, which cairo does not save with its
        // state.
        cairo_restore(cr);
        switch (style) {
            case FigureStyle::Silhouette:
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_fill_preserve(cr);
                cairo_stroke(cr);
                break;
            case FigureStyle::Coloured:
            case FigureStyle::Sticker:
                cairo_set_source_rgb(cr, channel(s.colour.r), channel(s.colour.g), channel(s.colour.b));
                cairo_fill_preserve(cr);
                if (style == FigureStyle::Sticker)
                    cairo_set_source_rgb(cr, 1, 1, 1);
                else
                    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
                cairo_stroke(cr);
                break;
            case FigureStyle::Crayon:
                // Small dark details (eyes) are pressed hard; the rest is crayoned inside its lines,
                // which keeps each part's colour its own where the page model looks it up.
                if (luminance(s.colour) < 0.2 || crayon == nullptr) {
                    cairo_set_source_rgb(cr, channel(s.colour.r), channel(s.colour.g), channel(s.colour.b));
                    cairo_fill_preserve(cr);
                } else {
                    cairo_set_source_rgb(cr, 1, 1, 1);
                    // The path must survive this fill, and crayonArea too, because the outline
                    // below strokes the same path.
                    cairo_fill_preserve(cr);
                    crayonArea(cr, s.colour, *crayon, false);
                }
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_stroke(cr);
                break;
            case FigureStyle::LineArt:
                if (isDarkDetail(s)) {
                    cairo_set_source_rgb(cr, 0, 0, 0);
                } else {
                    cairo_set_source_rgb(cr, 1, 1, 1);
                }
                // The white fill matters as much as the lines: it hides the outlines of solids
                // farther back.
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_stroke(cr);
                break;
        }
    }
    cairo_restore(cr);
}

}  // namespace brindle::content
