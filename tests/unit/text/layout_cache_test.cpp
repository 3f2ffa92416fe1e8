/*
 * Checks the cache placed in front of a font library's text layout: what it returns, what tells
 * two entries apart and which entry it drops. The fixture loads a library with one family before
 * each test, and each test puts its own small cache on top of it.
 */
#include "desktop/backends/text/layout_cache.hpp"

#include <gtest/gtest.h>

namespace brindle::text {
namespace {

class LayoutCacheTest : public testing::Test {
  protected:
    void SetUp() override {
        FallbackFont latin;
        latin.regular.file = "DejaVuSans.ttf";
        FontLibraryLoad load = FontLibrary::load({.families = {{"sans", {latin}}}});
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // fonts_ without checking it.
        ASSERT_TRUE(load.library) << load.error;
        fonts_ = std::move(load.library);
    }
    std::unique_ptr<FontLibrary> fonts_;
};

TEST_F(LayoutCacheTest, GivesTheSameLayoutAsTheLibraryAndReusesIt) {
    LayoutCache cache(*fonts_, 4);
    const TextStyle style{"sans", 18.0f, false};
    const TextBox box{.width = 120.0f};
    const TextLayout& first = cache.layout("hello brindle world", style, box);
    EXPECT_EQ(first.lines.size(), fonts_->layoutText("hello brindle world", style, box).lines.size());
    const TextLayout* address = &first;
    // An equal address shows that the stored entry came back; equal line counts would also pass
    // for a fresh layout.
    EXPECT_EQ(&cache.layout("hello brindle world", style, box), address);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(LayoutCacheTest, KeepsLayoutsOfDifferentStylesAndBoxesApart) {
    LayoutCache cache(*fonts_, 8);
    const TextLayout& narrow = cache.layout("one two three", {"sans", 18.0f, false}, {.width = 40.0f});
    // Copied before the next layout() call, so the comparison does not rely on the reference
    // surviving a change to the cache.
    const std::size_t narrowLines = narrow.lines.size();
    const TextLayout& wide = cache.layout("one two three", {"sans", 18.0f, false}, {.width = 400.0f});
    EXPECT_GT(narrowLines, wide.lines.size());
    cache.layout("one two three", {"sans", 18.0f, true}, {.width = 400.0f});
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(LayoutCacheTest, ForgetsTheLeastRecentlyUsedLayoutWhenFull) {
    LayoutCache cache(*fonts_, 2);
    const TextStyle style{"sans", 18.0f, false};
    cache.layout("a", style, {});
    cache.layout("b", style, {});
    cache.layout("a", style, {});  // "b" is now the oldest
    // One entry must go: insertion order would drop "a", but order of use drops "b".
    cache.layout("c", style, {});
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.contains("a", style, {}));
    EXPECT_FALSE(cache.contains("b", style, {}));
    EXPECT_TRUE(cache.contains("c", style, {}));
}

}  // namespace
}  // namespace brindle::text
