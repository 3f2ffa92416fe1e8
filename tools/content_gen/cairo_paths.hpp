// Paths the content build draws in many pictures (cards, pages, the logo, the figures' details).
#pragma once

#include <cairo.h>

namespace brindle::content {

// A rectangle with corners rounded by `radius` (at most half its shorter side), as a new sub-path.
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);

}  // namespace brindle::content
