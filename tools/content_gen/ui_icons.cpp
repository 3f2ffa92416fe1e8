#include "content_gen/ui_icons.hpp"

#include <numbers>

#include "content_gen/cairo_handles.hpp"

namespace brindle::content {

namespace {

constexpr int kSide = 64;
constexpr int kToolSide = 96;

using Mark = void (*)(cairo_t*);

void playMark(cairo_t* cr) {
    cairo_move_to(cr, 20, 12);
    cairo_line_to(cr, 52, 32);
    cairo_line_to(cr, 20, 52);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void pauseMark(cairo_t* cr) {
    cairo_rectangle(cr, 16, 12, 11, 40);
    cairo_rectangle(cr, 37, 12, 11, 40);
    cairo_fill(cr);
}

void roundedSquare(cairo_t* cr, double x, double y, double side, double radius) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - radius, y + radius, radius, -pi / 2, 0);
    cairo_arc(cr, x + side - radius, y + side - radius, radius, 0, pi / 2);
    cairo_arc(cr, x + radius, y + side - radius, radius, pi / 2, pi);
    cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// The badge behind every tool icon: yellow while the group is closed, blue while it is open.
void badge(cairo_t* cr, bool open) {
    roundedSquare(cr, 4, 4, kToolSide - 8, 18);
    if (open)
        cairo_set_source_rgb(cr, 0.12, 0.27, 0.62);
    else
        cairo_set_source_rgb(cr, 0.98, 0.75, 0.05);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A question mark: a hook ending in a short stem, and its dot.
void helpMark(cairo_t* cr) {
    badge(cr, false);
    const double pi = std::numbers::pi;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 48, 36, 14, -pi, pi / 2);
    cairo_line_to(cr, 48, 58);
    cairo_stroke(cr);
    cairo_arc(cr, 48, 74, 6.5, 0, 2 * pi);
    cairo_fill(cr);
}

// Two cards, one behind the other: the cards a child can print or order.
void cardsMark(cairo_t* cr) {
    badge(cr, false);
    cairo_set_line_width(cr, 4);
    cairo_save(cr);
    cairo_translate(cr, 48, 48);
    cairo_rotate(cr, -0.3);
    cairo_rectangle(cr, -20, -26, 36, 48);
    cairo_set_source_rgb(cr, 0.85, 0.35, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 34, 22, 36, 48);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, 52, 46, 9, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, 0.2, 0.55, 0.85);
    cairo_fill(cr);
}

// A cross on the open badge: pressing again closes the group.
void closeMark(cairo_t* cr) {
    badge(cr, true);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 30, 30);
    cairo_line_to(cr, 66, 66);
    cairo_move_to(cr, 66, 30);
    cairo_line_to(cr, 30, 66);
    cairo_stroke(cr);
}

Status<> writeIcon(const std::filesystem::path& path, int side, Mark mark) {
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
    ContextHandle cr(cairo_create(surface.get()));
    cairo_set_source_rgba(cr.get(), 1, 1, 1, 1);
    mark(cr.get());
    cairo_surface_flush(surface.get());
    return writePng(path, surface.get());
}

}  // namespace

Status<> writeInterfaceIcons(const std::filesystem::path& streamingAssets) {
    if (Status<> s = writeIcon(streamingAssets / kPlayIconPath, kSide, playMark); !s.ok()) return s;
    if (Status<> s = writeIcon(streamingAssets / kPauseIconPath, kSide, pauseMark); !s.ok()) return s;
    const Mark tools[] = {helpMark, closeMark, cardsMark, closeMark};
    for (size_t i = 0; i < kToolIconPaths.size(); ++i)
        if (Status<> s = writeIcon(streamingAssets / kToolIconPaths[i], kToolSide, tools[i]); !s.ok())
            return s;
    return {};
}

}  // namespace brindle::content
