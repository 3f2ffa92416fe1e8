/*
 * Draws the printed pictures from OpenCV primitives, with each random choice taken from a cv::RNG
 * seeded from the caller's number. The helpers share that generator by reference and advance it,
 * so the order of draws is part of the picture: adding or moving one changes what is drawn after
 * it. Later shapes paint over earlier ones, so the order of the calls also decides what stays
 * visible. Colouring works on a copy of a finished page and relies on its layout.
 */
#include "vision/testing/procedural_targets.hpp"

#include <algorithm>
#include <cstdio>

#include <opencv2/imgproc.hpp>

namespace brindle::vision::testing {
namespace {

// The upper bound is exclusive, as in cv::RNG::uniform, so the default of 256 lets a channel reach
// 255.
cv::Scalar randomColour(cv::RNG& random, int lo = 0, int hi = 256) {
    return cv::Scalar(random.uniform(lo, hi), random.uniform(lo, hi), random.uniform(lo, hi));
}

// Rows of small strokes and boxes that look like printed words.
void drawGlyphBlock(cv::Mat& picture, cv::Rect area, cv::RNG& random, const cv::Scalar& ink) {
    // A card's block 129 pixels high gets three to six lines of 43 down to 21 pixels, with glyphs
    // of 28 down to 14. An area lower than one line stays empty.
    const int lineHeight = std::max(8, area.height / std::max(1, random.uniform(3, 7)));
    const int glyph = std::max(4, lineHeight * 2 / 3);
    for (int y = area.y; y + lineHeight <= area.y + area.height; y += lineHeight) {
        int x = area.x;
        while (x + glyph < area.x + area.width) {
            const int word = random.uniform(2, 7);
            // Both loops test the right edge, so a word near it is cut short instead of running
            // past the area.
            for (int g = 0; g < word && x + glyph < area.x + area.width; ++g, x += glyph + 2) {
                const int kind = random.uniform(0, 4);
                const cv::Point a(x, y + 2), b(x + glyph - 1, y + glyph);
                if (kind == 0) cv::rectangle(picture, a, b, ink, cv::FILLED);
                if (kind == 1) cv::line(picture, a, b, ink, 2);
                if (kind == 2) cv::circle(picture, (a + b) / 2, glyph / 2, ink, 2);
                if (kind == 3) cv::line(picture, cv::Point(a.x, b.y), cv::Point(b.x, a.y), ink, 2);
            }
            x += glyph;
        }
    }
}

void drawRandomShapes(cv::Mat& picture, cv::Rect area, int count, cv::RNG& random) {
    for (int i = 0; i < count; ++i) {
        // Just the centre has to lie in the area; a shape may reach beyond it, and OpenCV clips
        // what leaves the picture.
        const cv::Point centre(random.uniform(area.x, area.x + area.width),
                               random.uniform(area.y, area.y + area.height));
        // Sizes follow the area's width alone: 18 to 95 pixels on a 630-pixel card, 4 to 14 in a
        // 68-pixel side strip of a page's frame.
        const int size = random.uniform(area.width / 40 + 3, area.width / 7 + 6);
        const cv::Scalar colour = randomColour(random);
        switch (random.uniform(0, 4)) {
            case 0:
                cv::circle(picture, centre, size, colour, random.uniform(0, 2) == 0 ? cv::FILLED : 3,
                           cv::LINE_AA);
                break;
            case 1:
                cv::rectangle(picture, centre, centre + cv::Point(size, size * random.uniform(1, 3) / 2),
                              colour, cv::FILLED);
                break;
            case 2: {
                std::vector<cv::Point> triangle{centre, centre + cv::Point(size, random.uniform(-size, size)),
                                                centre + cv::Point(random.uniform(-size, size), size)};
                cv::fillConvexPoly(picture, triangle, colour, cv::LINE_AA);
                break;
            }
            default:
                cv::line(picture, centre,
                         centre + cv::Point(random.uniform(-2 * size, 2 * size),
                                            random.uniform(-2 * size, 2 * size)),
                         colour, random.uniform(2, 6), cv::LINE_AA);
        }
    }
}

// A frame band around the picture: a solid border, then a band of glyphs and shapes.
void drawFrame(cv::Mat& picture, int band, cv::RNG& random) {
    const cv::Scalar border = randomColour(random, 20, 140);
    // The stroke is centred on the picture's edge, so about half of its width is clipped.
    cv::rectangle(picture, cv::Rect(0, 0, picture.cols, picture.rows), border, band / 4);
    const int inset = band / 4 + 2;
    // The top and bottom strips take the corners and the side strips fit between them, so no
    // corner is filled twice.
    const cv::Rect strips[] = {
        {inset, inset, picture.cols - 2 * inset, band - inset},
        {inset, picture.rows - band, picture.cols - 2 * inset, band - inset},
        {inset, band, band - inset, picture.rows - 2 * band},
        {picture.cols - band, band, band - inset, picture.rows - 2 * band},
    };
    for (const cv::Rect& strip : strips) {
        // The count grows with the strip's area: with a band of 93, a top strip of 790 x 68 gets
        // 53720 / 2884 = 18 shapes.
        drawRandomShapes(picture, strip, strip.area() / (band * band / 3 + 1), random);
        drawGlyphBlock(picture, strip, random, randomColour(random, 0, 90));
    }
    // Drawn last, so that this line stays unbroken where shapes spilled out of the strips.
    cv::rectangle(picture, cv::Rect(band, band, picture.cols - 2 * band, picture.rows - 2 * band), border, 3);
}

}  // namespace

cv::Mat makeCardPicture(unsigned seed, cv::Size size) {
    // Cards, pages and colourings each have their own multiplier and offset, so equal seeds do not
    // start them on the same random stream.
    cv::RNG random(seed * 7919u + 17u);
    cv::Mat picture(size, CV_8UC3, randomColour(random, 170, 250));
    drawRandomShapes(picture, cv::Rect(0, 0, size.width, size.height), 70, random);
    const int margin = size.width / 12;
    for (int block = 0; block < 4; ++block) {
        // At 630 x 880 the margin is 52; a block starts at most 209 pixels further right and is
        // 315 wide, so it ends by 576, inside the picture. Blocks start 194 pixels apart and are
        // 129 high, so they do not overlap.
        const cv::Rect area(margin + random.uniform(0, size.width / 3),
                            margin + block * (size.height - 2 * margin) / 4, size.width / 2,
                            (size.height - 2 * margin) / 6);
        cv::rectangle(picture, area, randomColour(random, 200, 256), cv::FILLED);
        drawGlyphBlock(picture, area, random, randomColour(random, 0, 80));
    }
    drawRandomShapes(picture, cv::Rect(0, 0, size.width, size.height), 25, random);
    cv::rectangle(picture, cv::Rect(0, 0, size.width, size.height), randomColour(random, 0, 120),
                  size.width / 30);
    return picture;
}

cv::Mat makeLineArtPage(unsigned seed, cv::Size size) {
    cv::RNG random(seed * 104729u + 3u);
    cv::Mat page(size, CV_8UC3, cv::Scalar(250, 250, 248));
    // colourInPage derives the same band from the page's width, so the two divisions must stay
    // equal.
    const int band = size.width / 9;
    drawFrame(page, band, random);
    // Line art: closed outlines of a figure made of overlapping shapes, left white to colour.
    const cv::Rect inner(band + 10, band + 10, size.width - 2 * band - 20, size.height - 2 * band - 20);
    const cv::Scalar ink(25, 25, 25);
    const cv::Point centre(inner.x + inner.width / 2, inner.y + inner.height / 2);
    cv::ellipse(page, centre, cv::Size(inner.width / 3, inner.height / 4), 0, 0, 360, ink, 4, cv::LINE_AA);
    cv::circle(page, centre - cv::Point(0, inner.height / 3), inner.width / 6, ink, 4, cv::LINE_AA);
    for (int i = 0; i < 9; ++i) {
        const cv::Point p(random.uniform(inner.x + 20, inner.x + inner.width - 20),
                          random.uniform(inner.y + 20, inner.y + inner.height - 20));
        // At the default size the radius is 45 to 104 pixels, which can exceed the distance to the
        // inner edge, so outlines may run into the frame.
        const int r = random.uniform(inner.width / 14, inner.width / 6);
        if (i % 2 == 0)
            cv::circle(page, p, r, ink, 3, cv::LINE_AA);
        else
            cv::rectangle(page, p - cv::Point(r, r / 2), p + cv::Point(r, r / 2), ink, 3, cv::LINE_AA);
    }
    return page;
}

cv::Mat colourInPage(const cv::Mat& lineArt, unsigned seed) {
    cv::RNG random(seed * 31337u + 11u);
    // Copying a cv::Mat shares its pixels; the clone keeps the caller's line art as printed.
    cv::Mat coloured = lineArt.clone();
    const int band = lineArt.cols / 9;
    const cv::Rect inner(band + 14, band + 14, lineArt.cols - 2 * band - 28, lineArt.rows - 2 * band - 28);
    for (int i = 0; i < 40; ++i) {
        const cv::Point p(random.uniform(inner.x, inner.x + inner.width),
                          random.uniform(inner.y, inner.y + inner.height));
        const cv::Vec3b here = coloured.at<cv::Vec3b>(p);
        // Paper at 250, 250, 248 passes and ink at 25 does not. A skipped point draws no colour,
        // so there may be fewer than 40 fills.
        if (here[0] < 200 || here[1] < 200 || here[2] < 200) continue;  // on a line or already coloured
        // By default floodFill compares a pixel with its already filled neighbour, not with the
        // starting point. Steps of up to 30 per channel are crossed, while the jump from paper to
        // ink stops the fill.
        cv::floodFill(coloured, p, randomColour(random, 40, 230), nullptr, cv::Scalar::all(30),
                      cv::Scalar::all(30));
    }
    // Crayon strokes that wander over the lines a little.
    for (int i = 0; i < 60; ++i) {
        const cv::Point a(random.uniform(inner.x, inner.x + inner.width),
                          random.uniform(inner.y, inner.y + inner.height));
        cv::line(coloured, a, a + cv::Point(random.uniform(-30, 30), random.uniform(-30, 30)),
                 randomColour(random, 30, 220), random.uniform(3, 8), cv::LINE_AA);
    }
    return coloured;
}

cv::Mat makeBlankPicture(cv::Size size) {
    return cv::Mat(size, CV_8UC3, cv::Scalar(245, 245, 245));
}

cv::Mat makeLowTexturePicture(unsigned seed, cv::Size size) {
    // The seed decides just the colour of the spot; the gradient is the same for every seed.
    cv::RNG random(seed);
    cv::Mat picture(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y)
        picture.row(y).setTo(cv::Scalar(200 + 40.0 * y / size.height, 210, 230 - 30.0 * y / size.height));
    cv::circle(picture, cv::Point(size.width / 2, size.height / 2), size.width / 10,
               randomColour(random, 0, 120), cv::FILLED, cv::LINE_AA);
    return picture;
}

std::string cardName(int index) {
    char name[16];
    // Two digits are a minimum: 7 gives Card_07 and 123 gives Card_123. Five letters, ten digits
    // and the terminator fill the 16 bytes exactly.
    std::snprintf(name, sizeof name, "Card_%02d", index);
    return name;
}

std::string pageName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "Page_%02d", index);
    return name;
}

PrintedTarget proceduralCard(int index) {
    return {cardName(index), makeCardPicture(static_cast<unsigned>(index) + 1u), kCardWidthMetres};
}

PrintedTarget proceduralPage(int index, bool coloured) {
    const unsigned seed = static_cast<unsigned>(index) + 1000u;
    // The line art is drawn from the same seed either way, so a coloured page keeps the outlines,
    // name and width of its printed twin.
    const cv::Mat lineArt = makeLineArtPage(seed);
    return {pageName(index), coloured ? colourInPage(lineArt, seed) : lineArt, kPageWidthMetres};
}

std::vector<PrintedTarget> proceduralDeck(int cards, int pages) {
    std::vector<PrintedTarget> deck;
    // Page i therefore sits at index cards + i, for example Page_00 at 26 in the default deck.
    for (int i = 0; i < cards; ++i) deck.push_back(proceduralCard(i));
    for (int i = 0; i < pages; ++i) deck.push_back(proceduralPage(i));
    return deck;
}

}  // namespace brindle::vision::testing
