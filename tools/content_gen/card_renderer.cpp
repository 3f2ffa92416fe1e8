#include "content_gen/card_renderer.hpp"

#include <algorithm>
#include <numbers>
#include <string>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/cairo_paths.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/figure_painter.hpp"
#include "content_gen/page_layout.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/page_scene.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

std::string cardImagePath(const CharacterDefinition& character) {
    return "cards/" + character.fileStem() + ".png";
}

void drawCard(cairo_t* cr, const CharacterDefinition& character) {
    const double w = kCardWidthPx, h = kCardHeightPx;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // The card's edge wears the character's colour, so the cards tell apart at a glance; a white
    // shirt would leave the edge as pale as the paper, so those take the trousers' colour.
    const Rgb& shirt = character.shirt;
    const Rgb& edge = shirt.r + shirt.g + shirt.b > 3 * 225 ? character.trousers : shirt;
    cairo_set_source_rgb(cr, channel(edge.r), channel(edge.g), channel(edge.b));
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 10);
    cairo_rectangle(cr, 5, 5, w - 10, h - 10);
    cairo_stroke(cr);

    // The picture: the page's setting, shrunk into the panel, the character in front of it.
    const double panelX = 66, panelY = 50, panelW = w - 132, panelH = 770;
    roundedRectangle(cr, panelX, panelY, panelW, panelH, 30);
    const PageScene scene = pageScene(character);
    const Rgb sky = sceneSky(scene.ground);
    cairo_set_source_rgb(cr, channel(sky.r), channel(sky.g), channel(sky.b));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Across, the frame's inner edges meet the panel's; down, the panel ends below the feet.
    const double scale = panelW / (kPageWidthPx - 2 * kPageFrameInner);
    const double top = kPageGroundTop + 150 - panelH / scale;
    cairo_translate(cr, panelX + panelW / 2, panelY);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kPageWidthPx / 2, -top);
    SketchInk ink;
    ink.fill = SketchFill::Flat;
    // Bold dark lines: seen across the desk a card is a few dozen pixels wide, and its lines are
    // what the tracker finds it by among other prints.
    ink.outline = 6.5 / scale;
    ink.detail = 5.0 / scale;
    // The setting seen from the other side, so the tracker does not take a page for its card, and
    // without the things its page prints in ink: those are how a crayoned page is found, and drawn
    // on the card as well they would vote for the card.
    PageScene setting = scene;
    std::erase_if(setting.items, printedInInk);
    paintPageSetting(cr, setting, ink, true);
    const Figure figure = buildFigure(character);
    // The character in white outlines: with the page's dark lines it would be a coloured page's
    // figure, and the tracker took coloured pages for their cards.
    paintFigure(cr, figure, pageFigurePlacement(figure), FigureStyle::Sticker, 4.5 / scale);
    cairo_restore(cr);
    roundedRectangle(cr, panelX, panelY, panelW, panelH, 30);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);

    // The number in its corner.
    cairo_arc(cr, panelX + 58, panelY + 58, 46, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    textPathFitted(cr, std::to_string(character.index + 1), panelX + 26, panelY + 34, 64, 48, 64);
    cairo_fill(cr);

    // The name, large, on its banner.
    const double bannerY = 832;
    roundedRectangle(cr, 40, bannerY, w - 80, 176, 28);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    textPathFitted(cr, character.name, 62, bannerY + 20, w - 124, 136, 140);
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
