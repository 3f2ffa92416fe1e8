/*
 * Builds Cairo paths from unit-box coordinates and ends them as filled areas, lines or ink blots.
 * The path itself is the shared state: it lives in the Cairo context, the shape methods add to it,
 * and area, lines or blot uses it up, so each shape must be ended before the next begins. Shape
 * methods that take coordinates work between enter and leave, which set and drop the box's
 * transform.
 */
#include "content_gen/sketch.hpp"

#include <algorithm>
#include <cmath>

namespace brindle::content {

namespace {

void setColour(cairo_t* cr, const Rgb& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, channel(c.r), channel(c.g), channel(c.b), alpha);
}

// Parallel strokes across the box at `angle`, `spacing` apart, each a little wobbly in shade.
void hatch(cairo_t* cr, const Rgb& colour, Random& random, double x0, double y0, double x1, double y1,
           double spacing, double width, double alpha) {
    const double angle = random.range(0.45, 0.75);
    const double dx = std::cos(angle), dy = std::sin(angle);
    // The box's diagonal, so strokes spread half of it to each side of the centre cover the box at
    // any angle. Strokes also reach outside the box, and the caller's clip trims them.
    const double reach = std::hypot(x1 - x0, y1 - y0);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The spacing must be above zero or the loop would not advance. A spacing of 11 gives steps of
    // 7.7 to 14.3. An empty box has reach 0 and gets no strokes.
    for (double offset = -reach / 2; offset < reach / 2; offset += spacing * random.range(0.7, 1.3)) {
        const double shade = random.range(0.82, 1.0);
        const Rgb c{static_cast<std::uint8_t>(colour.r * shade), static_cast<std::uint8_t>(colour.g * shade),
                    static_cast<std::uint8_t>(colour.b * shade)};
        setColour(cr, c, alpha * random.range(0.6, 1.0));
        const double px = cx - dy * offset, py = cy + dx * offset;
        const double along = reach / 2 * random.range(0.8, 1.0);
        cairo_move_to(cr, px - dx * along, py - dy * along);
        cairo_line_to(cr, px + dx * along, py + dy * along);
        cairo_stroke(cr);
    }
}

}  // namespace

// The ink is copied, but the context and the ink's crayon are kept as pointers and must outlive
// the sketch.
Sketch::Sketch(cairo_t* cr, double x, double y, double size, const SketchInk& ink, bool mirrored)
    : cr_(cr), x_(x), y_(y), size_(size), mirrored_(mirrored), ink_(ink) {}

void Sketch::enter() {
    cairo_save(cr_);
    // Mirroring starts at the right edge and runs left: with x = 10 and size = 100, u = 0.25 lands
    // at 110 - 25 = 85 instead of 35.
    if (mirrored_) {
        cairo_translate(cr_, x_ + size_, y_);
        cairo_scale(cr_, -size_, size_);
    } else {
        cairo_translate(cr_, x_, y_);
        cairo_scale(cr_, size_, size_);
    }
}

// The path keeps its device coordinates when the transform is restored, so the lines below are
// in device units whatever the box's size.
void Sketch::leave() {
    cairo_restore(cr_);
}

void Sketch::polygon(std::initializer_list<std::array<double, 2>> points) {
    enter();
    bool first = true;
    for (const auto& p : points) {
        if (first)
            cairo_move_to(cr_, p[0], p[1]);
        else
            cairo_line_to(cr_, p[0], p[1]);
        first = false;
    }
    cairo_close_path(cr_);
    leave();
}

void Sketch::rectangle(double u, double v, double w, double h) {
    enter();
    cairo_rectangle(cr_, u, v, w, h);
    leave();
}

void Sketch::rounded(double u, double v, double w, double h, double radius) {
    // Holds the corners to half the shorter side: a 0.2 x 0.1 box with radius 0.08 gets 0.05,
    // which makes its ends half circles.
    const double r = std::min({radius, w / 2, h / 2});
    constexpr double kQuarter = 1.5707963267948966;
    enter();
    // Without a new sub-path, Cairo would draw a line from the last point to the first arc.
    // Between the arcs that same joining line forms the straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, u + w - r, v + r, r, -kQuarter, 0);
    cairo_arc(cr_, u + w - r, v + h - r, r, 0, kQuarter);
    cairo_arc(cr_, u + r, v + h - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cr_, u + r, v + r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr_);
    leave();
}

void Sketch::circle(double u, double v, double radius) {
    ellipse(u, v, radius, radius);
}

void Sketch::ellipse(double u, double v, double radiusU, double radiusV) {
    enter();
    cairo_new_sub_path(cr_);
    // A unit circle stretched by the two radii gives the ellipse; leave drops this stretch too, so
    // the outline keeps an even width.
    cairo_translate(cr_, u, v);
    cairo_scale(cr_, radiusU, radiusV);
    cairo_arc(cr_, 0, 0, 1, 0, 6.283185307179586);
    cairo_close_path(cr_);
    leave();
}

void Sketch::moveTo(double u, double v) {
    enter();
    cairo_move_to(cr_, u, v);
    leave();
}

void Sketch::lineTo(double u, double v) {
    enter();
    cairo_line_to(cr_, u, v);
    leave();
}

void Sketch::curveTo(double u1, double v1, double u2, double v2, double u3, double v3) {
    enter();
    cairo_curve_to(cr_, u1, v1, u2, v2, u3, v3);
    leave();
}

void Sketch::arc(double u, double v, double radius, double fromRadians, double toRadians) {
    enter();
    // Joins on with a straight line if the path already has a current point. Since y runs down,
    // growing angles turn clockwise, or the other way when mirrored.
    cairo_arc(cr_, u, v, radius, fromRadians, toRadians);
    leave();
}

void Sketch::close() {
    cairo_close_path(cr_);
}

// The fills keep the path because the outline still has to stroke it. Crayon needs a non-null
// ink_.crayon, and Ink returns early with its own white line, half the outline's width.
void Sketch::area(const Rgb& colour) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    switch (ink_.fill) {
        case SketchFill::Blank:
            cairo_set_source_rgb(cr_, 1, 1, 1);
            cairo_fill_preserve(cr_);
            break;
        case SketchFill::Flat:
            setColour(cr_, colour);
            cairo_fill_preserve(cr_);
            break;
        case SketchFill::Crayon:
            cairo_set_source_rgb(cr_, 1, 1, 1);
            cairo_fill_preserve(cr_);
            crayonArea(cr_, colour, *ink_.crayon);
            break;
        case SketchFill::Ink:
            // Black areas parted by white lines: an area over another still shows as its outline.
            cairo_set_source_rgb(cr_, 0, 0, 0);
            cairo_fill_preserve(cr_);
            cairo_set_source_rgb(cr_, 1, 1, 1);
            cairo_set_line_width(cr_, ink_.outline * 0.5);
            cairo_stroke(cr_);
            return;
    }
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_set_line_width(cr_, ink_.outline);
    cairo_stroke(cr_);
}

void Sketch::lines() {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // In Ink the areas are black, so the details on them turn white.
    const double shade = ink_.fill == SketchFill::Ink ? 1 : 0;
    cairo_set_source_rgb(cr_, shade, shade, shade);
    cairo_set_line_width(cr_, ink_.detail);
    cairo_stroke(cr_);
}

void Sketch::blot() {
    const double shade = ink_.fill == SketchFill::Ink ? 1 : 0;
    cairo_set_source_rgb(cr_, shade, shade, shade);
    cairo_fill(cr_);
}

void crayonArea(cairo_t* cr, const Rgb& colour, Random& random, bool overTheLines) {
    // Clipping uses the path up, so this copy puts it back for the caller. Both ways out must
    // destroy it.
    cairo_path_t* path = cairo_copy_path(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    const double size = std::max(x1 - x0, y1 - y0);
    cairo_save(cr);
    // An even wash first, so the paper only shows through a little between the strokes.
    setColour(cr, colour, 0.5);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    hatch(cr, colour, random, x0, y0, x1, y1, 11, 12, 0.5);
    cairo_restore(cr);

    // A few strokes run over the edge, as a hurried hand does; multiplying keeps the lines black.
    if (!overTheLines) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
        return;
    }
    cairo_save(cr);
    cairo_matrix_t page;
    cairo_get_matrix(cr, &page);
    // Grows by 8% up to a size of 275, then by 22 units across in all: a size of 550 gets 1.04,
    // about 11 more on each side. The inner max avoids a division by zero for an empty path.
    const double grow = 1.0 + std::min(0.08, 22.0 / std::max(size, 1.0));
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    cairo_new_path(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, grow, grow);
    cairo_translate(cr, -cx, -cy);
    cairo_append_path(cr, path);
    // The grown path keeps its place when the matrix is put back, so only the clip is larger, not
    // the strokes' width or spacing.
    cairo_set_matrix(cr, &page);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    hatch(cr, colour, random, x0 - 30, y0 - 30, x1 + 30, y1 + 30, 70, 10, 0.55);
    cairo_restore(cr);

    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

}  // namespace brindle::content
