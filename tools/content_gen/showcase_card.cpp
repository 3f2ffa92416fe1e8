#include "content_gen/showcase_card.hpp"

#include <algorithm>
#include <numbers>
#include <string>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/figure_painter.hpp"
#include "content_gen/pattern_painter.hpp"
#include "content_gen/print_cover.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/random.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

namespace {

constexpr const char* kCardPath = "cards/showcase.png";
constexpr double kPointsPerMm = 72.0 / kMillimetresPerInch;
// One colour per carousel object, for its link button and its figure's frame on the card.
constexpr double kObjectColours[kShowcaseObjectCount][3] = {
    {0.93, 0.33, 0.31}, {0.26, 0.65, 0.96}, {0.40, 0.73, 0.42}};

std::string titlePath(int i) {
    return "showcase/title_" + std::to_string(i) + ".png";
}
std::string linkPath(int i) {
    return "showcase/link_" + std::to_string(i) + ".png";
}

int objectCount(const std::vector<CharacterDefinition>& characters) {
    return std::min(kShowcaseObjectCount, static_cast<int>(characters.size()));
}

void drawTitle(cairo_t* cr, const CharacterDefinition& character) {
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_paint(cr);
    textPathFitted(cr, character.name, 16, 12, kShowcaseTitleWidthPx - 32, kShowcaseTitleHeightPx - 24, 96);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// A round button with an arrow leaving a box: "opens somewhere else".
void drawLink(cairo_t* cr, int i) {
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
        ContextHandle cr(cairo_create(surface.get()));
        draw(cr.get());
    }
    return writePng(path, surface.get());
}

// A round button keeps its corners see-through.
SurfaceHandle clearImage(int width, int height) {
    return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

}  // namespace

void drawShowcaseCard(cairo_t* cr, const std::vector<CharacterDefinition>& characters) {
    const double w = kCardWidthPx, h = kCardHeightPx;
    Random random(seedFromName("showcase", 0x5c05));
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    paintScatter(cr, {0, 0, w, h}, random, 1100, 9, 70, PatternInk::Colour);
    paintBorderBand(cr, {0, 0, w, h}, 42, random, PatternInk::BlackOnWhite);

    // The carousel's figures side by side in framed panels, so the card tells what it shows.
    const int n = objectCount(characters);
    const double panelW = (w - 132 - 2 * 20) / kShowcaseObjectCount, panelH = 600, panelY = 90;
    for (int i = 0; i < n; ++i) {
        const double x = 66 + i * (panelW + 20);
        cairo_rectangle(cr, x, panelY, panelW, panelH);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, kObjectColours[i][0], kObjectColours[i][1], kObjectColours[i][2]);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        const Figure figure = buildFigure(characters[static_cast<size_t>(i)]);
        paintFigure(cr, figure, fitFigure(figure, x + 10, panelY + 10, panelW - 20, panelH - 20),
                    FigureStyle::Coloured, 3.0);
    }

    const double bannerY = 760;
    cairo_rectangle(cr, 56, bannerY, w - 112, 200);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_fill(cr);
    textPathFitted(cr, "Showcase", 80, bannerY + 30, w - 160, 140, 130);
    cairo_set_source_rgb(cr, 0.98, 0.75, 0.05);
    cairo_fill(cr);
    cairo_restore(cr);
}

Status<> writeShowcaseImages(const std::vector<CharacterDefinition>& characters,
                             const std::filesystem::path& streamingAssets) {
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
