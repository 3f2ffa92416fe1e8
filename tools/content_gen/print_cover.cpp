/*
 * Draws the cover from top to bottom with cairo, using one running y in points that moves down
 * past each block once it is drawn. The text helpers measure and show text in whatever font the
 * context holds, so font() has to come before them. The sheet numbers named in the instructions
 * are computed from the print layout constants, so they follow the number of characters. Graphics
 * state is saved and restored around the drawing, so a caller's font, colour and transform
 * survive.
 */
#include "content_gen/print_cover.hpp"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content_gen/card_renderer.hpp"
#include "content_gen/logo.hpp"
#include "content_gen/print_layout.hpp"

namespace brindle::content {

namespace {

// A point is 1/72 inch, so a millimetre is 72 / 25.4 = 2.835 points and the 210 mm page comes out
// 595.3 points wide.
constexpr double kPointsPerMm = 72.0 / kMillimetresPerInch;
constexpr double kWidth = kPageWidthMm * kPointsPerMm, kHeight = kPageHeightMm * kPointsPerMm;
constexpr double kMargin = 20 * kPointsPerMm;

void font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Centres the inked width of the text on the page, with y as the baseline. The ink starts
// x_bearing away from the pen position, so that offset is taken off again; otherwise the text
// would sit slightly to one side.
void centred(cairo_t* cr, const std::string& text, double y) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, (kWidth - e.width) / 2 - e.x_bearing, y);
    cairo_show_text(cr, text.c_str());
}

// Sets `text` in lines no wider than `width` from (x, y), returns the y under the last line.
double paragraph(cairo_t* cr, const std::string& text, double x, double y, double width, double leading) {
    // Reading word by word turns any run of spaces or line breaks into one space. An empty text
    // draws nothing and returns y unchanged.
    std::istringstream words(text);
    std::string word, line;
    auto flush = [&] {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, line.c_str());
        y += leading;
        line.clear();
    };
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        cairo_text_extents_t e;
        cairo_text_extents(cr, longer.c_str(), &e);
        // A word wider than the whole width still gets a line of its own: with an empty line there
        // is nothing to flush, so the word is accepted as it is.
        if (e.x_advance > width && !line.empty()) {
            flush();
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) flush();
    return y;
}

// The title can point at a literal, but the text owns its string because the first step is put
// together from sheet numbers at run time.
struct Step {
    const char* title;
    std::string text;
};

}  // namespace

CoverLogoBox coverLogoBox() {
    // 62 mm is 175.7 points, which leaves 209.8 points on either side of the square.
    const double size = 62 * kPointsPerMm;
    return {(kWidth - size) / 2, 16 * kPointsPerMm, size};
}

void drawPrintCover(cairo_t* cr, const std::vector<CharacterDefinition>& characters) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const CoverLogoBox logo = coverLogoBox();
    paintBrindleLogo(cr, logo.x, logo.y, logo.size, true);

    double y = logo.y + logo.size + 30;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.14);
    font(cr, 17, true);
    centred(cr, "Cards and colouring pages that come alive", y);
    y += 28;
    font(cr, 10.5, false);
    y = paragraph(cr,
                  "Brindle is a picture book for children that you hold up to the camera of a tablet or "
                  "computer: on every card a character steps out and says hello, and every page a child "
                  "colours in becomes a little model wearing the child's own colours.",
                  kMargin, y, kWidth - 2 * kMargin, 15);
    y += 14;

    // The cover is sheet 1, so the cards start on sheet 2. With 20 characters there would be 3
    // card sheets: cards on 2 to 4, the showcase on 5 and colouring pages on 6 to 25.
    const int lastCardSheet = 1 + kCardSheetCount;
    const int lastPage = kFirstColouringSheet + kCharacterCount - 1;
    const std::vector<Step> steps = {
        {"1  Print",
         "Print on A4 paper at 100 % (\"actual size\", not \"fit to page\"), so the cards and pages "
         "have their real size. Sheets " +
             std::to_string(2) + " to " + std::to_string(lastCardSheet) + " hold the " +
             std::to_string(kCharacterCount) + " cards, sheet " + std::to_string(kShowcaseSheet) +
             " the showcase card; sheets " + std::to_string(kFirstColouringSheet) + " to " +
             std::to_string(lastPage) + " are the colouring pages, one for each character."},
        {"2  Cut",
         "Cut the cards out along the small marks at their corners. Thicker paper or card makes them "
         "last longer and keeps them flat."},
        {"3  Colour",
         "Colour the pages with crayons or felt pens, as boldly as you like. Leave the page flat and "
         "whole: the app finds it by its drawing."},
        {"4  Start",
         "Open Brindle and point the camera at a card lying on the table: its character appears on it. "
         "For a coloured page, choose colouring, hold the whole page in view and press the camera "
         "button; the character then wears your colours."},
    };
    for (const Step& step : steps) {
        font(cr, 13, true);
        cairo_move_to(cr, kMargin, y);
        cairo_show_text(cr, step.title);
        y += 18;
        font(cr, 10.5, false);
        // The text is indented by 18 points and its width cut by the same 18, so its right edge
        // stays on the page margin.
        y = paragraph(cr, step.text, kMargin + 18, y, kWidth - 2 * kMargin - 18, 15) + 10;
    }

    // A few of the cards, small, so the parent sees what the sheets hold.
    const double cardW = 34 * kPointsPerMm, cardH = cardW * kCardHeightMm / kCardWidthMm,
                 gap = 6 * kPointsPerMm;
    const std::size_t shown = std::min<std::size_t>(4, characters.size());
    // Four cards take 4 * 34 + 3 * 6 = 154 mm, so the row starts 28 mm from the left edge.
    double x = (kWidth - static_cast<double>(shown) * cardW - static_cast<double>(shown - 1) * gap) / 2;
    for (std::size_t i = 0; i < shown; ++i, x += cardW + gap) {
        cairo_save(cr);
        cairo_translate(cr, x, y + 4);
        // Tilts the four cards by -0.06, -0.02, 0.02 and 0.06 radians about their top left
        // corners, like a fanned hand.
        cairo_rotate(cr, (static_cast<double>(i) - 1.5) * 0.04);
        // The scale comes last because drawCard works in print pixels, while the position and tilt
        // are set in points.
        cairo_scale(cr, cardW / kCardWidthPx, cardH / kCardHeightPx);
        drawCard(cr, characters[i]);
        cairo_restore(cr);
    }
    y += cardH + 24;

    font(cr, 9, false);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    y = paragraph(cr,
                  "Grown-ups: keep small children company while they cut, and hold the tablet still "
                  "for them at first. Every card and page can be printed again whenever one is lost "
                  "or coloured in.",
                  kMargin, y, kWidth - 2 * kMargin, 13);
    cairo_restore(cr);
    drawSheetNumber(cr, 1);
}

void drawSheetNumber(cairo_t* cr, int sheet) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.14);
    font(cr, 10, true);
    centred(cr, std::to_string(sheet), kHeight - 8 * kPointsPerMm);
    cairo_restore(cr);
}

}  // namespace brindle::content
