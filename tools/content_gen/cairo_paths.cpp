/*
 * Traces a rounded rectangle as four quarter arcs, which cairo joins with straight edges; filling
 * or stroking is left to the caller.
 */
#include "content_gen/cairo_paths.hpp"

#include <algorithm>
#include <numbers>

namespace brindle::content {

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    const double r = std::min({radius, width / 2, height / 2});
    // Without this, a line would join the path's current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + height - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

}  // namespace brindle::content
