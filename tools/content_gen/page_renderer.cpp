#include "content_gen/page_renderer.hpp"

#include "content_gen/cairo_handles.hpp"
#include "content_gen/cairo_paths.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/page_layout.hpp"
#include "content_gen/page_scene.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

FigurePlacement pageFigurePlacement(const Figure& figure) {
    // The character stands on the ground with its feet at y = 2700, as the figure always has.
    return fitFigure(figure, 470, 470, kPageWidthPx - 2 * 470, 2230);
}

std::string pageImagePath(const CharacterDefinition& character, PageStyle style) {
    return (style == PageStyle::LineArt ? "pages/" : "pages/coloured/") + character.fileStem() + ".png";
}

void drawPage(cairo_t* cr, const CharacterDefinition& character, PageStyle style) {
    const double w = kPageWidthPx, h = kPageHeightPx;
    Random crayon(seedFromName(character.key.c_str(), 0xc7a0));
    SketchInk ink;
    ink.fill = style == PageStyle::LineArt ? SketchFill::Blank : SketchFill::Crayon;
    ink.crayon = &crayon;
    ink.outline = kPageOutline;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    const PageScene scene = pageScene(character);
    paintPageSetting(cr, scene, ink);
    paintPageFrame(cr, scene, character, ink, colouringSheetNumber(character));

    const Figure figure = buildFigure(character);
    paintFigure(cr, figure, pageFigurePlacement(figure),
                style == PageStyle::LineArt ? FigureStyle::LineArt : FigureStyle::Crayon, ink.outline,
                &crayon);

    // The name in white letters on a band of solid ink, printed for good like the frame: big and
    // dark enough to be seen from as far as a child holds the phone over a whole page, the same on
    // every coloured copy, and the reverse of a card's dark name on white.
    const double nameLeft = kPageFrameInner + 120, nameWidth = w - 2 * nameLeft;
    const double letters = kPageNameHeight * 0.8, lettersTop = kPageNameTop + (kPageNameHeight - letters) / 2;
    textPathFitted(cr, character.name, nameLeft, lettersTop, nameWidth, letters, letters);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    const double pad = 0.3 * letters;
    roundedRectangle(cr, x1 - pad, kPageNameTop, x2 - x1 + 2 * pad, kPageNameHeight, 0.25 * kPageNameHeight);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    textPathFitted(cr, character.name, nameLeft, lettersTop, nameWidth, letters, letters);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

Status<> writePageImage(const CharacterDefinition& character, PageStyle style,
                        const std::filesystem::path& streamingAssets) {
    SurfaceHandle surface = makeWhiteImage(kPageWidthPx, kPageHeightPx);
    {
        ContextHandle cr(cairo_create(surface.get()));
        drawPage(cr.get(), character, style);
    }
    return writePng(streamingAssets / pageImagePath(character, style), surface.get());
}

}  // namespace brindle::content
