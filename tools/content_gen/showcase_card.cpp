/*
 * Draws one card with Cairo and delivers it as a PNG, as a centred print page and as an index
 * entry naming the PNG. drawShowcaseCard works in card pixels for both the PNG and the page, which
 * only wraps it in a scale to points. The writer and the index entry share their path helpers and
 * objectCount, so they agree on names and number as long as both get the same character list in
 * the same order.
 */
#include "content_gen/showcase_card.hpp"

#include <algorithm>
#include <numbers>
#include <string>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/cairo_paths.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/figure_painter.hpp"
#include "content_gen/print_cover.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/sketch.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

namespace {

constexpr const char* kCardPath = "cards/showcase.png";
constexpr double kPointsPerMm = 72.0 / kMillimetresPerInch;
// One colour per carousel object, for its link button and its figure's frame on the card.
constexpr double kObjectColours[kShowcaseObjectCount][3] = {
    {0.93, 0.33, 0.31}, {0.26, 0.65, 0.96}, {0.40, 0.73, 0.42}};

// The number is the zero-based place in the carousel, so the first title is showcase/title_0.png.
// The path stays relative: the writer joins it to the asset folder, the index quotes it as it is.
std::string titlePath(int i) {
    return "showcase/title_" + std::to_string(i) + ".png";
}
std::string linkPath(int i) {
    return "showcase/link_" + std::to_string(i) + ".png";
}

// Keeps the object loops inside both kObjectColours and the list: 5 characters give 3 objects, 2
// give 2, an empty list gives 0.
int objectCount(const std::vector<CharacterDefinition>& characters) {
    return std::min(kShowcaseObjectCount, static_cast<int>(characters.size()));
}

// Paints the whole canvas dark first, then fits the name into what margins of 16 at the sides and
// 12 above and below leave: 480 x 104 of the 512 x 128 pixels.
void drawTitle(cairo_t* cr, const CharacterDefinition& character) {
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_paint(cr);
    textPathFitted(cr, character.name, 16, 12, kShowcaseTitleWidthPx - 32, kShowcaseTitleHeightPx - 24, 96);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// A round button with an arrow leaving a box: "opens somewhere else".
void drawLink(cairo_t* cr, int i) {
    // With a side of 128 the centre is 64 and the radius 60, which leaves 4 clear pixels around
    // the disc. The line width of 10 does not follow the side.
    const double s = kShowcaseLinkSidePx, c = s / 2;
    cairo_set_source_rgb(cr, kObjectColours[i][0], kObjectColours[i][1], kObjectColours[i][2]);
    cairo_arc(cr, c, c, c - 4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_rectangle(cr, 0.28 * s, 0.36 * s, 0.36 * s, 0.36 * s);
    cairo_stroke(cr);
    cairo_move_to(cr, 0.46 * s, 0.54 * s);
    cairo_line_to(cr, 0.76 * s, 0.24 * s);
    cairo_move_to(cr, 0.56 * s, 0.24 * s);
    cairo_line_to(cr, 0.76 * s, 0.24 * s);
    cairo_line_to(cr, 0.76 * s, 0.44 * s);
    cairo_stroke(cr);
}

// Draws into `surface` and writes it as a PNG.
Status<> writePicture(const std::filesystem::path& path, SurfaceHandle surface, auto&& draw) {
    {
        // The context lives only in this block, so drawing has ended before the surface is
        // written.
        ContextHandle cr(cairo_create(surface.get()));
        draw(cr.get());
    }
    return writePng(path, surface.get());
}

// A round button keeps its corners see-through.
SurfaceHandle clearImage(int width, int height) {
    // Cairo starts a new ARGB32 image fully transparent, so drawLink needs no clearing step.
    return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// The card's picture panel, as the character cards place theirs.
constexpr double kPanelX = 66, kPanelY = 50, kPanelW = kCardWidthPx - 132, kPanelH = 770;
constexpr Rgb kEdge{80, 44, 140}, kSky{255, 238, 190}, kCanopyRed{214, 40, 40}, kCanopyWhite{250, 250, 250},
    kGold{252, 191, 73}, kDarkGold{200, 130, 40}, kPole{150, 95, 55};

// The carousel's stage in bold dark lines: a canopy of red and white wedges over a scalloped
// pelmet, two poles with pennants strung between them, and a round platform the figures stand on.
void paintStage(cairo_t* cr) {
    // With the box at the origin and side 1, the sketch's unit coordinates are plain card pixels.
    // Later areas cover earlier ones, so the order of the parts matters.
    SketchInk ink;
    ink.fill = SketchFill::Flat;
    ink.outline = 6.5;
    ink.detail = 5.0;
    Sketch s(cr, 0, 0, 1, ink);
    const double left = kPanelX, right = kPanelX + kPanelW, middle = (left + right) / 2;
    s.rectangle(left + 40, 190, 26, 560);
    s.area(kPole);
    s.rectangle(right - 66, 190, 26, 560);
    s.area(kPole);
    // The canopy: wedges from its top down to the pelmet, alternately red and white.
    const int wedges = 8;
    const double roofTop = 70, roofBottom = 170;
    for (int i = 0; i < wedges; ++i) {
        // A wedge ends where the next begins, by the same formula, so no gap opens. The pelmet
        // repeats it to hang one scallop under each wedge.
        const double x0 = left + 10 + (kPanelW - 20) * i / wedges;
        const double x1 = left + 10 + (kPanelW - 20) * (i + 1) / wedges;
        s.polygon({{middle, roofTop - 40}, {x1, roofBottom}, {x0, roofBottom}});
        s.area(i % 2 == 0 ? kCanopyRed : kCanopyWhite);
    }
    s.moveTo(left + 10, roofBottom);
    for (int i = 0; i < wedges; ++i) {
        const double x0 = left + 10 + (kPanelW - 20) * i / wedges;
        const double x1 = left + 10 + (kPanelW - 20) * (i + 1) / wedges;
        s.curveTo(x0, roofBottom + 60, x1, roofBottom + 60, x1, roofBottom);
    }
    s.close();
    s.area(kGold);
    s.circle(middle, roofTop - 50, 16);
    s.area(kGold);
    // Pennants on a sagging string between the poles.
    s.moveTo(left + 66, 270);
    s.curveTo(left + 200, 330, right - 200, 330, right - 66, 270);
    s.lines();
    const Rgb pennants[] = {{40, 110, 220}, {56, 160, 80}, {240, 120, 170}, {247, 127, 0}, {140, 80, 190}};
    for (int i = 0; i < 5; ++i) {
        const double x = left + 120 + i * (kPanelW - 240) / 4;
        // t is the pennant's share of the way between the poles, and y uses the height of the
        // string's curve at that t: 60 * 3 * t * (1 - t) below its ends, written as 4 * 0.75. The
        // middle pennant has t = 0.5 and y = 270 + 45 = 315. A change to the string's ends or sag
        // must be repeated here.
        const double t = (x - left - 66) / (kPanelW - 132);
        const double y = 270 + 60 * 4 * t * (1 - t) * 0.75;
        s.polygon({{x - 30, y}, {x + 30, y}, {x + (i % 2 == 0 ? 6 : -6), y + 70}});
        s.area(pennants[i]);
    }
    // The platform: its side band, then its top.
    s.moveTo(left + 20, 700);
    s.lineTo(left + 20, 740);
    s.curveTo(left + 20, 800, right - 20, 800, right - 20, 740);
    s.lineTo(right - 20, 700);
    s.close();
    s.area(kDarkGold);
    s.ellipse(middle, 700, (kPanelW - 40) / 2, 55);
    s.area(kGold);
}

}  // namespace

void drawShowcaseCard(cairo_t* cr, const std::vector<CharacterDefinition>& characters) {
    const double w = kCardWidthPx, h = kCardHeightPx;
    // The clip holds cairo_paint to the card; on a print page it would otherwise flood the sheet.
    // The matching restore gives the caller its own clip and transform back.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, channel(kEdge.r), channel(kEdge.g), channel(kEdge.b));
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 10);
    cairo_rectangle(cr, 5, 5, w - 10, h - 10);
    cairo_stroke(cr);

    // The picture: the carousel's figures on a round stage under a striped canopy.
    roundedRectangle(cr, kPanelX, kPanelY, kPanelW, kPanelH, 30);
    cairo_set_source_rgb(cr, channel(kSky.r), channel(kSky.g), channel(kSky.b));
    // The path is kept so the same rounded rectangle can clip the stage and figures. Clipping uses
    // it up, so the frame builds it again, after the restore has lifted the clip that would cut
    // off the outer half of its line.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    paintStage(cr);
    const int n = objectCount(characters);
    // A column is a third of the inner width even when there are fewer characters, so one or two
    // figures fill the places from the left.
    const double column = (kPanelW - 40) / kShowcaseObjectCount;
    for (int i = 0; i < n; ++i) {
        const Figure figure = buildFigure(characters[static_cast<size_t>(i)]);
        // The middle figure stands a little forward, on the stage's near edge.
        const double top = i == 1 ? 330 : 300, height = i == 1 ? 410 : 390;
        // The middle figure's box ends at 330 + 410 = 740, the others' at 300 + 390 = 690.
        paintFigure(cr, figure, fitFigure(figure, kPanelX + 20 + i * column, top, column, height),
                    FigureStyle::Coloured, 4.0);
    }
    cairo_restore(cr);
    roundedRectangle(cr, kPanelX, kPanelY, kPanelW, kPanelH, 30);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);

    // The title, large, on its banner.
    const double bannerY = 832;
    roundedRectangle(cr, 40, bannerY, w - 80, 176, 28);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_fill(cr);
    textPathFitted(cr, "Showcase", 62, bannerY + 20, w - 124, 136, 140);
    cairo_set_source_rgb(cr, 0.98, 0.75, 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
}

Status<> writeShowcaseImages(const std::vector<CharacterDefinition>& characters,
                             const std::filesystem::path& streamingAssets) {
    // The first failure is returned at once and skips the remaining pictures; nothing here removes
    // those already written.
    if (Status<> s = writePicture(streamingAssets / kCardPath, makeWhiteImage(kCardWidthPx, kCardHeightPx),
                                  [&](cairo_t* cr) { drawShowcaseCard(cr, characters); });
        !s.ok())
        return s;
    for (int i = 0; i < objectCount(characters); ++i) {
        const CharacterDefinition& c = characters[static_cast<size_t>(i)];
        if (Status<> s = writePicture(streamingAssets / titlePath(i),
                                      makeWhiteImage(kShowcaseTitleWidthPx, kShowcaseTitleHeightPx),
                                      [&](cairo_t* cr) { drawTitle(cr, c); });
            !s.ok())
            return s;
        if (Status<> s = writePicture(streamingAssets / linkPath(i),
                                      clearImage(kShowcaseLinkSidePx, kShowcaseLinkSidePx),
                                      [&](cairo_t* cr) { drawLink(cr, i); });
            !s.ok())
            return s;
    }
    return {};
}

void addShowcasePage(cairo_t* cr, const std::vector<CharacterDefinition>& characters) {
    const double pageW = kPageWidthMm * kPointsPerMm, pageH = kPageHeightMm * kPointsPerMm;
    const double cardW = kCardWidthMm * kPointsPerMm, cardH = kCardHeightMm * kPointsPerMm;
    const double x = (pageW - cardW) / 2, y = (pageH - cardH) / 2;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Turns card pixels into the printed size in points. The restore below undoes it, so the cut
    // line's corners and its width of 0.3 are in points.
    cairo_scale(cr, cardW / kCardWidthPx, cardH / kCardHeightPx);
    drawShowcaseCard(cr, characters);
    cairo_restore(cr);
    cairo_rectangle(cr, x, y, cardW, cardH);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
    drawSheetNumber(cr, kShowcaseSheet);
    cairo_show_page(cr);
}

// "character" holds the character's own index, while the picture paths use its place in the list,
// so the two numbers can differ. No characters still give an array, only an empty one.
Json showcaseIndexEntry(const std::vector<CharacterDefinition>& characters) {
    Json objects = Json::array();
    for (int i = 0; i < objectCount(characters); ++i)
        objects.push_back(Json{{"character", characters[static_cast<size_t>(i)].index},
                               {"title", titlePath(i)},
                               {"link_picture", linkPath(i)}});
    return Json{{"target", "ShowCase"},
                {"card", kCardPath},
                {"card_width_m", kCardWidthMm / 1000.0},
                {"objects", std::move(objects)}};
}

}  // namespace brindle::content
