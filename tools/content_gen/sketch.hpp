// A small pen for the line-art drawings of pages and cards: shapes are described in a unit box
// (0..1 across, y down) placed anywhere on the page, and every closed shape ends as an area
// with a thick, round-joined outline. The same drawing comes out blank (white areas, black
// lines, for colouring), coloured in flat colours (cards) or crayoned (a child's colouring: the
// areas hatched in their colours, a few strokes running over the lines) or in reversed ink (areas
// solid black, the lines between them white: what is printed for good and never coloured).
#pragma once

#include <cairo.h>

#include <array>
#include <initializer_list>

#include "content_gen/colour.hpp"
#include "content_gen/random.hpp"

namespace brindle::content {

enum class SketchFill { Blank, Flat, Crayon, Ink };

struct SketchInk {
    SketchFill fill = SketchFill::Blank;
    double outline = 14;       // device units
    double detail = 9;         // lines inside a shape
    Random* crayon = nullptr;  // needed for SketchFill::Crayon
};

class Sketch {
  public:
    // The unit box lands at (x, y) with side `size`; `mirrored` flips it left to right.
    Sketch(cairo_t* cr, double x, double y, double size, const SketchInk& ink, bool mirrored = false);

    // Path pieces, in unit coordinates.
    void polygon(std::initializer_list<std::array<double, 2>> points);
    void rectangle(double u, double v, double w, double h);
    void rounded(double u, double v, double w, double h, double radius);
    void circle(double u, double v, double radius);
    void ellipse(double u, double v, double radiusU, double radiusV);
    void moveTo(double u, double v);
    void lineTo(double u, double v);
    void curveTo(double u1, double v1, double u2, double v2, double u3, double v3);
    void arc(double u, double v, double radius, double fromRadians, double toRadians);
    void close();

    // Ends the path as an area: filled (white, or `colour`) and outlined.
    void area(const Rgb& colour);
    // Ends the path as lines inside a shape (not closed areas).
    void lines();
    // Ends the path filled with ink (eyes, small dark details).
    void blot();

  private:
    cairo_t* cr_;
    double x_, y_, size_;
    bool mirrored_;
    SketchInk ink_;

    void enter();
    void leave();
};

// Crayon strokes of `colour` over the current path's area (the path is kept): hatching inside,
// and with `overTheLines` now and then a stroke that runs a little over the area's edge.
void crayonArea(cairo_t* cr, const Rgb& colour, Random& random, bool overTheLines = true);

}  // namespace brindle::content
