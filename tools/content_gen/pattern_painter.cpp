/*
 * Paints random shapes into a clipped box, and a frame of broken rows of blocks with such shapes
 * on top. The border painter ends by calling the scatter painter inside its own clip, so those
 * shapes show only on the band. All randomness comes from the caller's generator, which both
 * share: adding, dropping or reordering a draw changes whatever is painted after it from the same
 * seed. Both painters put back the cairo state they were given.
 */
#include "content_gen/pattern_painter.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace brindle::content {

namespace {

constexpr double kPi = std::numbers::pi;

struct Ink {
    double r, g, b;
};

constexpr std::array<Ink, 10> kVivid{{{0.84, 0.16, 0.16},
                                      {0.11, 0.31, 0.85},
                                      {0.98, 0.75, 0.05},
                                      {0.13, 0.62, 0.33},
                                      {0.55, 0.22, 0.78},
                                      {0.97, 0.45, 0.09},
                                      {0.05, 0.05, 0.08},
                                      {0.0, 0.66, 0.78},
                                      {0.93, 0.25, 0.55},
                                      {1.0, 1.0, 1.0}}};

// BlackOnWhite gives black to roughly four shapes in five and white to the rest; the white ones
// show by cutting into black ones already painted. Colour takes an entry of kVivid, which includes
// black and white.
void setInk(cairo_t* cr, Random& random, PatternInk ink) {
    if (ink == PatternInk::BlackOnWhite) {
        const double level = random.chance(0.78) ? 0.0 : 1.0;
        cairo_set_source_rgb(cr, level, level, level);
        return;
    }
    const Ink& c = kVivid[static_cast<std::size_t>(random.below(static_cast<int>(kVivid.size())))];
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Sets 2 * points corners around the origin at equal angles, tips at the full radius and notches
// at 0.45 of it. Starting at -pi/2 points the first tip up, since cairo's y grows downwards. With
// 5 points the step is 36 degrees, so the tips lie at -90, -18, 54 degrees and so on.
void starPath(cairo_t* cr, double radius, int points) {
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        const double a = kPi * i / points - kPi / 2;
        if (i == 0) {
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        } else {
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// Draws around the origin in the current source colour, so the caller must already have moved,
// turned and coloured the context and cleared its path.
void paintOneShape(cairo_t* cr, double size, Random& random) {
    const int kind = random.below(8);
    const double h = size / 2;
    switch (kind) {
        case 0:  // triangle with uneven corners
            cairo_move_to(cr, -h, h * random.range(0.3, 1.0));
            cairo_line_to(cr, h * random.range(0.2, 1.0), h);
            cairo_line_to(cr, h * random.range(-0.2, 0.6), -h);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 1:  // rectangle
            cairo_rectangle(cr, -h, -h * random.range(0.25, 1.0), size, size * random.range(0.25, 1.0));
            cairo_fill(cr);
            break;
        case 2:
            starPath(cr, h, 4 + random.below(4));
            cairo_fill(cr);
            break;
        case 3:  // ring
            // The radius is 0.4 of the size and the line at most 0.25 of it, so a hole of radius
            // 0.275 of the size or more stays open. The arc covers 55 to 100 percent of a turn,
            // which leaves many rings with a gap.
            cairo_set_line_width(cr, size * random.range(0.1, 0.25));
            cairo_arc(cr, 0, 0, h * 0.8, 0, 2 * kPi * random.range(0.55, 1.0));
            cairo_stroke(cr);
            break;
        case 4:  // bar
            cairo_rectangle(cr, -h, -size * 0.08, size, size * 0.16);
            cairo_fill(cr);
            break;
        case 5:  // dot
            cairo_arc(cr, 0, 0, h * random.range(0.35, 0.7), 0, 2 * kPi);
            cairo_fill(cr);
            break;
        case 6: {  // zigzag
            cairo_set_line_width(cr, size * 0.1);
            const int teeth = 3 + random.below(3);
            cairo_move_to(cr, -h, 0);
            // With size 60 and 3 teeth the line starts at (-30, 0) and goes through (-10, -12) and
            // (10, 12) to (30, -12).
            for (int t = 1; t <= teeth; ++t) cairo_line_to(cr, -h + size * t / teeth, (t % 2 ? -h : h) * 0.4);
            cairo_stroke(cr);
            break;
        }
        default:  // chevron
            cairo_move_to(cr, -h, -h * 0.2);
            cairo_line_to(cr, 0, h * 0.5);
            cairo_line_to(cr, h, -h * 0.2);
            cairo_line_to(cr, h, -h * 0.6);
            cairo_line_to(cr, 0, h * 0.1);
            cairo_line_to(cr, -h, -h * 0.6);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
    }
}

}  // namespace

void paintScatter(cairo_t* cr, const Box2& box, Random& random, int count, double minSize, double maxSize,
                  PatternInk ink) {
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Sizes are mixed as logarithms, so both limits must be above zero.
    const double logMin = std::log(minSize), logMax = std::log(maxSize);
    for (int i = 0; i < count; ++i) {
        // Big shapes first, so the small ones stay visible on top of them.
        const double t = 1.0 - static_cast<double>(i) / count;
        // For sizes 4 to 64, the first shape has t = 1 and falls between 4 * 16^0.7, about 28, and
        // 64. The last of 100 has t = 0.01 and is barely larger than 4.
        const double size = std::exp(logMin + (logMax - logMin) * t * random.range(0.7, 1.0));
        cairo_save(cr);
        cairo_translate(cr, box.x + random.unit() * box.width, box.y + random.unit() * box.height);
        cairo_rotate(cr, random.unit() * 2 * kPi);
        setInk(cr, random, ink);
        // cairo_save does not cover the path, and cairo_arc would join a leftover current point to
        // the ring with a line.
        cairo_new_path(cr);
        paintOneShape(cr, size, random);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// The width must be above zero: with a zero row width every block would have length zero and the
// loop along a side would not end.
void paintBorderBand(cairo_t* cr, const Box2& outer, double width, Random& random, PatternInk ink) {
    cairo_save(cr);
    // The band's area: outer box minus the inner box (even-odd).
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, outer.x, outer.y, outer.width, outer.height);
    cairo_rectangle(cr, outer.x + width, outer.y + width, outer.width - 2 * width, outer.height - 2 * width);
    // This clip lasts until the final restore. The scatter's own clip can only narrow it, which
    // keeps the inside of the frame untouched.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Rows of blocks along each side: random lengths, dark and light in turn.
    const int rows = 3;
    const double rowWidth = width / rows;
    for (int row = 0; row < rows; ++row) {
        const double inset = row * rowWidth;
        const double x0 = outer.x + inset, y0 = outer.y + inset;
        const double w = outer.width - 2 * inset, h = outer.height - 2 * inset;
        for (int side = 0; side < 4; ++side) {
            const bool horizontal = side % 2 == 0;
            const double length = horizontal ? w : h;
            bool dark = random.chance(0.5);
            for (double along = 0; along < length;) {
                // A width of 30 gives rows 10 wide and blocks 4 to 26 long. The last block is cut
                // to what is left, so it does not run past the end of the side.
                const double block = std::min(rowWidth * random.range(0.4, 2.6), length - along);
                if (dark) {
                    if (ink == PatternInk::Colour) {
                        setInk(cr, random, ink);
                    } else {
                        // Plain black, not setInk, which would sometimes choose white and lose the
                        // change from dark to light.
                        cairo_set_source_rgb(cr, 0, 0, 0);
                    }
                    switch (side) {
                        case 0:
                            cairo_rectangle(cr, x0 + along, y0, block, rowWidth);
                            break;
                        case 1:
                            cairo_rectangle(cr, x0 + w - rowWidth, y0 + along, rowWidth, block);
                            break;
                        case 2:
                            cairo_rectangle(cr, x0 + along, y0 + h - rowWidth, block, rowWidth);
                            break;
                        default:
                            cairo_rectangle(cr, x0, y0 + along, rowWidth, block);
                            break;
                    }
                    cairo_fill(cr);
                }
                along += block;
                dark = !dark;
            }
        }
    }
    const double area = 2 * (outer.width + outer.height) * width;
    // About 24 shapes for each width-by-width square of the band: an outer box of 600 by 400 with
    // width 25 has area 50000, or 80 squares, so count is 1920. Their centres are spread over the
    // whole outer box, and those that land well inside the frame are clipped away.
    const int count = static_cast<int>(area / (width * width) * 24);
    paintScatter(cr, outer, random, count, width * 0.08, width * 0.5, ink);
    cairo_restore(cr);
}

}  // namespace brindle::content
