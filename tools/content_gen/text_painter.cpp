/*
 * Measures the text at a trial size, scales it to the box and leaves its outline as the context's
 * current path, for the caller to fill or stroke.
 */
#include "content_gen/text_painter.hpp"

#include <algorithm>

namespace brindle::content {

void textPathFitted(cairo_t* cr, const std::string& text, double left, double top, double width,
                    double height, double maxSize) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // A text 400 wide at size 100 gets size 50 in a box 200 wide. The floor of 1.0 avoids dividing
    // by zero for blank text.
    const double size = std::min({maxSize, 100.0 * width / std::max(extents.width, 1.0),
                                  100.0 * height / std::max(extents.height, 1.0)});
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &extents);
    // The ink starts at the bearing, not at the origin, so the bearing is subtracted.
    const double x = left + (width - extents.width) / 2 - extents.x_bearing;
    const double y = top + (height - extents.height) / 2 - extents.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
}

}  // namespace brindle::content
