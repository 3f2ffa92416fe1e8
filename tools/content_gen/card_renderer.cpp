#include "content_gen/card_renderer.hpp"

#include <numbers>
#include <string>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/figure_painter.hpp"
#include "content_gen/pattern_painter.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

namespace {

void roundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

}  // namespace

std::string cardImagePath(const CharacterDefinition& character) {
    return "cards/" + character.fileStem() + ".png";
}

void drawCard(cairo_t* cr, const CharacterDefinition& character) {
    const double w = kCardWidthPx, h = kCardHeightPx;
    Random random(seedFromName(character.key.c_str(), 0xca4d));
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    paintScatter(cr, {0, 0, w, h}, random, 900, 9, 80, PatternInk::Colour);
    paintBorderBand(cr, {0, 0, w, h}, 42, random, PatternInk::Colour);

    // The character's panel: the pattern shows through faintly, so even the panel has corners.
    const double panelX = 66, panelY = 74, panelW = w - 132, panelH = 740;
    roundedBox(cr, panelX, panelY, panelW, panelH, 36);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);

    const Figure figure = buildFigure(character);
    paintFigure(cr, figure, fitFigure(figure, panelX + 24, panelY + 24, panelW - 48, panelH - 48),
                FigureStyle::Coloured, 4.0);

    // Number badge, so two cards never look alike even at a glance.
    cairo_arc(cr, panelX + 52, panelY + 52, 38, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, 0.98, 0.75, 0.05);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    textPathFitted(cr, std::to_string(character.index + 1), panelX + 24, panelY + 30, 56, 44, 60);
    cairo_fill(cr);

    // Name banner.
    const double bannerY = 836;
    roundedBox(cr, 56, bannerY, w - 112, 150, 28);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_fill(cr);
    textPathFitted(cr, character.name, 80, bannerY + 22, w - 160, 106, 120);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

Status<> writeCardImage(const CharacterDefinition& character, const std::filesystem::path& streamingAssets) {
    SurfaceHandle surface = makeWhiteImage(kCardWidthPx, kCardHeightPx);
    {
        ContextHandle cr(cairo_create(surface.get()));
        drawCard(cr.get(), character);
    }
    return writePng(streamingAssets / cardImagePath(character), surface.get());
}

}  // namespace brindle::content
