/*
 * Draws the two icons through one shared routine that takes the mark as a function: the mark adds
 * a path, and the routine fills it and writes the PNG.
 */
#include "content_gen/ui_icons.hpp"

#include "content_gen/cairo_handles.hpp"

namespace brindle::content {

namespace {

constexpr int kSide = 64;

using Mark = void (*)(cairo_t*);

void playMark(cairo_t* cr) {
    cairo_move_to(cr, 20, 12);
    cairo_line_to(cr, 52, 32);
    cairo_line_to(cr, 20, 52);
    cairo_close_path(cr);
}

// The bars span 16 to 27 and 37 to 48, symmetric about the centre at 32.
void pauseMark(cairo_t* cr) {
    cairo_rectangle(cr, 16, 12, 11, 40);
    cairo_rectangle(cr, 37, 12, 11, 40);
}

Status<> writeIcon(const std::filesystem::path& path, Mark mark) {
    // A new ARGB32 surface starts transparent, so whatever the mark leaves uncovered stays clear.
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide));
    ContextHandle cr(cairo_create(surface.get()));
    cairo_set_source_rgba(cr.get(), 1, 1, 1, 1);
    mark(cr.get());
    cairo_fill(cr.get());
    cairo_surface_flush(surface.get());
    return writePng(path, surface.get());
}

}  // namespace

// If the first icon fails, the second is not attempted.
Status<> writeInterfaceIcons(const std::filesystem::path& streamingAssets) {
    if (Status<> s = writeIcon(streamingAssets / kPlayIconPath, playMark); !s.ok()) return s;
    return writeIcon(streamingAssets / kPauseIconPath, pauseMark);
}

}  // namespace brindle::content
