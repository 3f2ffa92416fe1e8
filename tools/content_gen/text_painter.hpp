// Big single-line labels (names on cards and pages) set in DejaVu Sans Bold, sized to fit a box.
#pragma once

#include <cairo.h>

#include <string>

namespace brindle::content {

// Makes the path of `text` centred in the box, as large as fits (at most maxSize).
void textPathFitted(cairo_t* cr, const std::string& text, double left, double top, double width,
                    double height, double maxSize);

}  // namespace brindle::content
