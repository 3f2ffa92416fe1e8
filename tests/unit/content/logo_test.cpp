/*
 * Draws the logo with cairo and checks the pixels and bytes that come out. One test paints
 * straight onto an in-memory surface and probes alpha inside and outside the logo's square. The
 * other two have the brand files written into temporary folders and read them back, first as
 * images and then as raw bytes. The painted surface and the loaded icons go through the same alpha
 * probe, which needs four-byte pixels with alpha in the top byte.
 */
#include "content_gen/logo.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/file_io.hpp"

#include "temporary_folder.hpp"

namespace brindle::content {
namespace {

// Alpha from 0 to 255. The surface must be ARGB32 and x and y must lie inside it, as nothing here
// checks them. A pixel in that format is a 32-bit word in the machine's own byte order, so
// shifting the word by 24 gives alpha on either order.
int alphaAt(cairo_surface_t* surface, int x, int y) {
    // Cairo may hold drawing back; until a flush the bytes in memory need not show it.
    cairo_surface_flush(surface);
    // Rows are a stride apart, which may be more than four bytes times the width.
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * x, 4);
    return static_cast<int>(pixel >> 24);
}

// Callers place the logo on covers and scenes by its square: nothing may spill out of it, whatever
// the context's scale, and it must fill the square's middle.
TEST(Logo, PaintsInsideItsSquareOnly) {
    struct Case {
        double scale, x, y, size;
        bool withWordmark;
    } cases[] = {
        {1, 30, 20, 100, true}, {1, 30, 20, 100, false}, {2, 15, 10, 50, true}, {1, 50, 50, 20, false}};
    // A new surface for each case starts fully transparent, so leftover paint from one case can't
    // count as a spill in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " size " << c.size << " wordmark " << c.withWordmark);
        SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 180));
        ContextHandle cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), c.scale, c.scale);
        paintBrindleLogo(cr.get(), c.x, c.y, c.size, c.withWordmark);
        // The square in device pixels. The third case, 15, 10 and 50 at scale 2, lands on the same
        // pixels as the first: left 30, top 20, side 100. The products are whole numbers, so the
        // casts lose nothing.
        const int left = static_cast<int>(c.x * c.scale), top = static_cast<int>(c.y * c.scale);
        const int side = static_cast<int>(c.size * c.scale);
        int outside = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 200; ++x)
                if ((x < left || x >= left + side || y < top || y >= top + side) &&
                    alphaAt(surface.get(), x, y))
                    ++outside;
        EXPECT_EQ(outside, 0);
        // A third of the way down rather than half: for the first case this is the pixel 80, 53.
        EXPECT_EQ(alphaAt(surface.get(), left + side / 2, top + side / 3), 255);
    }
}

// The icons are the rounded tile: square at each theme size, clear in the corners, solid inside.
TEST(Logo, IconsAreTheirSizeWithClearCornersAndASolidMiddle) {
    TemporaryFolder folder("brindle-logo");
    ASSERT_TRUE(writeBrandFiles(folder.path()).ok());
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        auto icon = readPng(folder.path() / iconPath(size));
        ASSERT_TRUE(icon.ok()) << icon.error().message;
        cairo_surface_t* s = icon.value().get();
        // alphaAt reads pixels as ARGB32, so another format has to stop the test here.
        ASSERT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
        ASSERT_EQ(cairo_image_surface_get_width(s), size);
        ASSERT_EQ(cairo_image_surface_get_height(s), size);
        // The first element names std::pair so that the list's type can be deduced; the bare
        // braces after it convert to that type.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(alphaAt(s, x, y), 0) << x << "," << y;
        for (auto [x, y] : {std::pair{size / 2, size / 2}, {size / 4, size / 2}, {size / 2, size / 6}})
            EXPECT_EQ(alphaAt(s, x, y), 255) << x << "," << y;
    }
    auto logo = readPng(folder.path() / kLogoPngPath);
    ASSERT_TRUE(logo.ok()) << logo.error().message;
    EXPECT_EQ(cairo_image_surface_get_width(logo.value().get()), 512);
}

TEST(Logo, BrandFilesAreTheSameBytesEachTime) {
    // The names must differ. A folder's path is made of its name, the seed and the test's name, so
    // with one name both would be the same folder and each file would be compared with itself.
    TemporaryFolder first("brindle-logo-a"), second("brindle-logo-b");
    ASSERT_TRUE(writeBrandFiles(first.path()).ok());
    // Other drawing in between must not leak into the files (cairo numbers SVG elements).
    SurfaceHandle other(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64));
    ContextHandle cr(cairo_create(other.get()));
    paintBrindleLogo(cr.get(), 0, 0, 64, true);
    ASSERT_TRUE(writeBrandFiles(second.path()).ok());
    std::vector<std::string> files{kLogoSvgPath, kMarkSvgPath, kLogoPngPath};
    for (int size : kIconSizes) files.push_back(iconPath(size));
    for (const std::string& file : files) {
        auto a = readBinaryFile(first.path() / file), b = readBinaryFile(second.path() / file);
        ASSERT_TRUE(a.ok()) << file;
        ASSERT_TRUE(b.ok()) << file;
        EXPECT_EQ(a.value(), b.value()) << file;
    }
    auto svg = readTextFile(first.path() / kLogoSvgPath);
    ASSERT_TRUE(svg.ok());
    EXPECT_NE(svg.value().find("<svg"), std::string::npos);
    EXPECT_NE(svg.value().find("width=\"512px\""), std::string::npos) << svg.value().substr(0, 300);
}

}  // namespace
}  // namespace brindle::content
