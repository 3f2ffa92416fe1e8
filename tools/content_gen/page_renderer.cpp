#include "content_gen/page_renderer.hpp"

#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/pattern_painter.hpp"
#include "content_gen/print_layout.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

namespace {

// Printers cannot reach the paper's edge; the frame starts inside that margin.
constexpr double kMargin = 90;
constexpr double kBand = 300;
constexpr double kInner = kMargin + kBand;

}  // namespace

FigurePlacement pageFigurePlacement(const Figure& figure) {
    return fitFigure(figure, kInner + 80, kInner + 80, kPageWidthPx - 2 * (kInner + 80), 2230);
}

std::string pageImagePath(const CharacterDefinition& character, PageStyle style) {
    return (style == PageStyle::LineArt ? "pages/" : "pages/coloured/") + character.fileStem() + ".png";
}

void drawPage(cairo_t* cr, const CharacterDefinition& character, PageStyle style) {
    const double w = kPageWidthPx, h = kPageHeightPx;
    Random random(seedFromName(character.key.c_str(), 0x9a6e));
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    paintBorderBand(cr, {kMargin, kMargin, w - 2 * kMargin, h - 2 * kMargin}, kBand, random,
                    PatternInk::BlackOnWhite);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 14);
    cairo_rectangle(cr, kInner, kInner, w - 2 * kInner, h - 2 * kInner);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 8);
    cairo_rectangle(cr, kMargin, kMargin, w - 2 * kMargin, h - 2 * kMargin);
    cairo_stroke(cr);

    const Figure figure = buildFigure(character);
    paintFigure(cr, figure, pageFigurePlacement(figure),
                style == PageStyle::LineArt ? FigureStyle::LineArt : FigureStyle::Coloured, 9.0);

    textPathFitted(cr, character.name, kInner + 120, h - kInner - 430, w - 2 * (kInner + 120), 330, 330);
    if (style == PageStyle::LineArt) {
        cairo_set_source_rgb(cr, 1, 1, 1);
    } else {
        cairo_set_source_rgb(cr, channel(character.shirt.r), channel(character.shirt.g),
                             channel(character.shirt.b));
    }
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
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
