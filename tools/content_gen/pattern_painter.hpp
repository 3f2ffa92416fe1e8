// Seeded, non-repeating high-contrast patterns for printed targets. A camera tracker needs many
// distinct corners spread over the whole print and no repeated tiles (repeats make matches
// ambiguous), so every shape's kind, size, turn and colour is drawn from the card's own seed.
#pragma once

#include <cairo.h>

#include "content_gen/random.hpp"

namespace brindle::content {

struct Box2 {
    double x = 0, y = 0, width = 0, height = 0;
};

enum class PatternInk { Colour, BlackOnWhite };

// Scatters `count` shapes (triangles, squares, stars, rings, bars, dots, zigzags) over the box,
// sizes between minSize and maxSize (spread evenly in log-size), clipped to the box.
void paintScatter(cairo_t* cr, const Box2& box, Random& random, int count, double minSize, double maxSize,
                  PatternInk ink);

// A band of `width` just inside `outer`: rows of blocks of random length alternating dark and
// light, plus a scatter of shapes, so the edge of the print is busy everywhere.
void paintBorderBand(cairo_t* cr, const Box2& outer, double width, Random& random, PatternInk ink);

}  // namespace brindle::content
