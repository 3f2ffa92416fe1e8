/*
 * Drives a glyph atlas through its public calls: uniform bitmaps go in with insert(), and the
 * tests read back the returned region, the page pixels and the change counters. Pages are 64
 * pixels on a side throughout, so a handful of inserts is enough to fill one. Each test builds its
 * own atlas, so no state passes between them and their order does not matter.
 */
#include "desktop/backends/text/glyph_atlas.hpp"

#include <gtest/gtest.h>

namespace brindle::text {
namespace {

AlphaImage filled(int width, int height, std::uint8_t value) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), value)};
}

GlyphKey keyFor(std::uint32_t glyph) {
    return {0, glyph, 16 * 64, false};
}

// Treats regions as half-open rectangles: a neighbour starting at x 12 only touches one that
// starts at 0 with width 12. Regions on different pages do not overlap, whatever their
// coordinates.
bool overlap(const AtlasRegion& a, const AtlasRegion& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(GlyphAtlas, CopiesTheBitmapAndDescribesItsRectangleInPixelsAndTextureUnits) {
    GlyphAtlas atlas({.pageSize = 64, .maxPages = 1, .padding = 1});
    const std::optional<AtlasRegion> region = atlas.insert(keyFor(7), filled(8, 4, 200), 1, 9);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->width, 8);
    EXPECT_EQ(region->height, 4);
    EXPECT_EQ(region->bearingX, 1);
    EXPECT_EQ(region->bearingY, 9);
    EXPECT_FLOAT_EQ(region->u0, static_cast<float>(region->x) / 64.0f);
    EXPECT_FLOAT_EQ(region->v1, static_cast<float>(region->y + 4) / 64.0f);
    EXPECT_EQ(atlas.page(0).at(region->x, region->y), 200);
    EXPECT_EQ(atlas.page(0).at(region->x + 8, region->y), 0) << "the padding stays empty";
    ASSERT_NE(atlas.find(keyFor(7)), nullptr);
    EXPECT_EQ(atlas.find(keyFor(7))->x, region->x);
}

TEST(GlyphAtlas, PacksGlyphsWithoutOverlapAndOpensPagesWhenFull) {
    GlyphAtlas atlas({.pageSize = 64, .maxPages = 3, .padding = 1});
    std::vector<AtlasRegion> regions;
    for (std::uint32_t glyph = 1; glyph <= 40; ++glyph) {
        // Heights cycle through 7, 8, 9, 10 and 6. With one pixel of padding on just two sides a
        // glyph takes 13 by 9 on average, so 40 of them need 4680 pixels, more than the 4096 of
        // one page.
        const int height = 6 + static_cast<int>(glyph % 5);
        const std::optional<AtlasRegion> region = atlas.insert(keyFor(glyph), filled(12, height, 255), 0, 0);
        ASSERT_TRUE(region) << "glyph " << glyph;
        regions.push_back(*region);
    }
    EXPECT_GT(atlas.pageCount(), 1);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        for (std::size_t j = i + 1; j < regions.size(); ++j) EXPECT_FALSE(overlap(regions[i], regions[j]));
    }
}

TEST(GlyphAtlas, RefusesGlyphsOnceEveryPageIsFullUntilCleared) {
    // Four 32 by 32 bitmaps tile the page exactly, which works only because the padding is 0 here.
    GlyphAtlas atlas({.pageSize = 64, .maxPages = 1, .padding = 0});
    for (std::uint32_t glyph = 0; glyph < 4; ++glyph)
        ASSERT_TRUE(atlas.insert(keyFor(glyph), filled(32, 32, 1), 0, 0));
    EXPECT_FALSE(atlas.insert(keyFor(99), filled(32, 32, 1), 0, 0));

    const std::uint64_t generation = atlas.generation();
    atlas.clear();
    EXPECT_NE(atlas.generation(), generation);
    EXPECT_EQ(atlas.find(keyFor(0)), nullptr);
    EXPECT_TRUE(atlas.insert(keyFor(99), filled(32, 32, 1), 0, 0));
}

TEST(GlyphAtlas, RefusesABitmapLargerThanAPage) {
    GlyphAtlas atlas({.pageSize = 64, .maxPages = 4, .padding = 1});
    // 63 is below the page size, but the padding pushes it over. The refusal leaves no empty page
    // behind.
    EXPECT_FALSE(atlas.fitsInAPage(63, 10));
    EXPECT_FALSE(atlas.insert(keyFor(1), filled(63, 10, 1), 0, 0));
    EXPECT_EQ(atlas.pageCount(), 0);
}

TEST(GlyphAtlas, StoresBlankGlyphsWithoutTakingRoom) {
    GlyphAtlas atlas({.pageSize = 64, .maxPages = 1, .padding = 1});
    // A blank glyph still gets an entry, so find() can tell it from one that was not inserted.
    const std::optional<AtlasRegion> space = atlas.insert(keyFor(3), AlphaImage{}, 0, 0);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->width, 0);
    EXPECT_EQ(atlas.pageCount(), 0);
    EXPECT_NE(atlas.find(keyFor(3)), nullptr);
}

TEST(GlyphAtlas, CountsChangesPerPageSoTheRendererKnowsWhatToUpload) {
    GlyphAtlas atlas({.pageSize = 64, .maxPages = 1, .padding = 1});
    atlas.insert(keyFor(1), filled(4, 4, 9), 0, 0);
    const std::uint64_t revision = atlas.pageRevision(0);
    atlas.insert(keyFor(1), filled(4, 4, 9), 0, 0);  // already there: nothing changes
    EXPECT_EQ(atlas.pageRevision(0), revision);
    atlas.insert(keyFor(2), filled(4, 4, 9), 0, 0);
    EXPECT_GT(atlas.pageRevision(0), revision);
}

}  // namespace
}  // namespace brindle::text
