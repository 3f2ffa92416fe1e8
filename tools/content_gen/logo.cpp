#include "content_gen/logo.hpp"

#include <cairo-svg.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <regex>
#include <vector>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/cairo_paths.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/text_painter.hpp"

namespace brindle::content {

namespace {

// Every shape below is laid out on a 100-unit square; paintBrindleLogo scales it into place.
constexpr double kUnits = 100.0;
// Below this many device units per logo the face and sparkles would be a blur of a pixel or two.
constexpr double kDetailSize = 40.0;
constexpr int kLogoPixels = 512;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kTileTop{0.22, 0.71, 0.66}, kTileBottom{0.13, 0.52, 0.55};
constexpr Rgb kCover{0.96, 0.55, 0.32}, kPage{1.0, 0.98, 0.93}, kPageLine{0.72, 0.80, 0.86};
constexpr Rgb kStar{1.0, 0.82, 0.30}, kStarEdge{0.89, 0.58, 0.16};
constexpr Rgb kInk{0.24, 0.19, 0.36}, kCheek{0.98, 0.55, 0.55}, kSparkle{1.0, 1.0, 1.0};

void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void paintTile(cairo_t* cr) {
    roundedRectangle(cr, 4, 4, 92, 92, 22);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 4, 0, 96);
    cairo_pattern_add_color_stop_rgb(gradient, 0, kTileTop.r, kTileTop.g, kTileTop.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, kTileBottom.r, kTileBottom.g, kTileBottom.b);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// One page of the open book, drawn for the right-hand side; `side` -1 mirrors it to the left.
void pagePath(cairo_t* cr, double side, double lift) {
    auto px = [side](double dx) { return 50 + side * dx; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, px(0), 56 + lift);
    cairo_curve_to(cr, px(10), 49 + lift, px(24), 48 + lift, px(36), 52 + lift);
    cairo_line_to(cr, px(36), 80 + lift);
    cairo_curve_to(cr, px(24), 76 + lift, px(10), 77 + lift, px(0), 84 + lift);
    cairo_close_path(cr);
}

void paintBook(cairo_t* cr, bool details) {
    // The cover shows as a rim under both pages.
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 88);
    cairo_curve_to(cr, 38, 81, 24, 81, 11, 85);
    cairo_line_to(cr, 11, 55);
    cairo_line_to(cr, 89, 55);
    cairo_line_to(cr, 89, 85);
    cairo_curve_to(cr, 76, 81, 62, 81, 50, 88);
    cairo_close_path(cr);
    setColour(cr, kCover);
    cairo_fill(cr);

    for (double side : {-1.0, 1.0}) pagePath(cr, side, 0);
    setColour(cr, kPage);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, details ? 1.6 : 2.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    if (!details) return;
    // Lines of the story on each page, following the page's curve.
    setColour(cr, kPageLine);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        for (int line = 0; line < 3; ++line) {
            const double y = 62 + 6 * line;
            cairo_move_to(cr, 50 + side * 7, y);
            cairo_curve_to(cr, 50 + side * 14, y - 3.5, 50 + side * 22, y - 4, 50 + side * 30, y - 2);
        }
    }
    cairo_stroke(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double px = cx + radius * std::cos(angle), py = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

void paintStar(cairo_t* cr, bool details) {
    constexpr double cx = 50, cy = 36;
    starPath(cr, cx, cy, 22, 11);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Wide round-joined strokes soften the points into a friendly star: the darker edge first,
    // then a narrower one in the fill's colour over it.
    setColour(cr, kStarEdge);
    cairo_set_line_width(cr, details ? 10 : 11);
    cairo_stroke_preserve(cr);
    setColour(cr, kStar);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    if (!details) return;

    setColour(cr, kInk);
    for (double ex : {cx - 5.5, cx + 5.5}) {
        cairo_new_path(cr);
        cairo_arc(cr, ex, cy - 1, 2.3, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy + 2.5, 5, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi);
    cairo_stroke(cr);
    setColour(cr, kCheek);
    for (double ex : {cx - 10, cx + 10}) {
        cairo_new_path(cr);
        cairo_arc(cr, ex, cy + 3.5, 2.6, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// A four-pointed twinkle, the star's sparkle of magic as it rises from the page.
void paintSparkle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.15, cx + r * 0.15, cy - r * 0.15, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.15, cy + r * 0.15, cx + r * 0.15, cy + r * 0.15, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.15, cy + r * 0.15, cx - r * 0.15, cy + r * 0.15, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.15, cy - r * 0.15, cx - r * 0.15, cy - r * 0.15, cx, cy - r);
    cairo_close_path(cr);
    setColour(cr, kSparkle);
    cairo_fill(cr);
}

// The mark on the 100-unit square.
void paintMark(cairo_t* cr, bool details) {
    paintTile(cr);
    paintBook(cr, details);
    paintStar(cr, details);
    if (details) {
        paintSparkle(cr, 20, 22, 6);
        paintSparkle(cr, 81, 17, 4.5);
        paintSparkle(cr, 83, 44, 3.5);
    }
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

Status<> writeLogoPng(const std::filesystem::path& path, int pixels, bool withWordmark) {
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
    ContextHandle cr(cairo_create(surface.get()));
    paintBrindleLogo(cr.get(), 0, 0, pixels, withWordmark);
    return writePng(path, surface.get());
}

// cairo names the SVG's groups after its surfaces' process-wide serial numbers ("surface14"),
// which depend on how many surfaces other threads made first. Numbering them in order of
// appearance keeps the file the same on every build.
std::string renumberSurfaces(const std::string& svg) {
    static const std::regex surfaceName("surface([0-9]+)");
    std::map<std::string, int> numbers;
    std::string out;
    auto last = svg.cbegin();
    for (std::sregex_iterator it(svg.begin(), svg.end(), surfaceName), end; it != end; ++it) {
        const auto [entry, added] = numbers.try_emplace((*it)[1].str(), static_cast<int>(numbers.size()) + 1);
        out.append(last, (*it)[0].first);
        out += "surface" + std::to_string(entry->second);
        last = (*it)[0].second;
    }
    out.append(last, svg.cend());
    return out;
}

Status<> writeLogoSvg(const std::filesystem::path& path, bool withWordmark) {
    std::vector<std::uint8_t> bytes;
    SurfaceHandle surface(cairo_svg_surface_create_for_stream(appendBytes, &bytes, kLogoPixels, kLogoPixels));
    cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    {
        ContextHandle cr(cairo_create(surface.get()));
        paintBrindleLogo(cr.get(), 0, 0, kLogoPixels, withWordmark);
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return Error{path.string() + ": " + cairo_status_to_string(cairo_surface_status(surface.get()))};
    return writeFileAtomically(path, renumberSurfaces(std::string(bytes.begin(), bytes.end())));
}

}  // namespace

std::string iconPath(int size) {
    return "brand/icons/brindle-" + std::to_string(size) + ".png";
}

void paintBrindleLogo(cairo_t* cr, double x, double y, double size, bool withWordmark) {
    // How big the logo comes out on the device decides the detail, whatever the caller's units.
    double deviceWidth = size, deviceHeight = 0;
    cairo_user_to_device_distance(cr, &deviceWidth, &deviceHeight);
    const bool details = std::hypot(deviceWidth, deviceHeight) >= kDetailSize;

    cairo_save(cr);
    cairo_rectangle(cr, x, y, size, size);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / kUnits, size / kUnits);
    if (withWordmark) {
        // The tile above, the word below, both centred.
        cairo_save(cr);
        cairo_translate(cr, 17, 0);
        cairo_scale(cr, 0.66, 0.66);
        paintMark(cr, details);
        cairo_restore(cr);
        textPathFitted(cr, "Brindle", 4, 68, 92, 28, 30);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColour(cr, kInk);
        cairo_fill(cr);
    } else {
        paintMark(cr, details);
    }
    cairo_restore(cr);
}

Status<> writeBrandFiles(const std::filesystem::path& assets) {
    if (Status<> s = writeLogoSvg(assets / kLogoSvgPath, true); !s.ok()) return s;
    if (Status<> s = writeLogoSvg(assets / kMarkSvgPath, false); !s.ok()) return s;
    if (Status<> s = writeLogoPng(assets / kLogoPngPath, kLogoPixels, true); !s.ok()) return s;
    for (int size : kIconSizes)
        if (Status<> s = writeLogoPng(assets / iconPath(size), size, false); !s.ok()) return s;
    return {};
}

}  // namespace brindle::content
