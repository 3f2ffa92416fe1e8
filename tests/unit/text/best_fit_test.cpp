/*
 * Checks the rule that decides whether laid-out text fits a box, and the search for the largest
 * font size that does. Both tests use one font library, loaded once for the suite with a single
 * face, so the box sizes in the tables depend on that font's widths and line heights. The first
 * test pins fitsBox by itself. The second uses fitsBox as the judge: it lays the text out again at
 * the size BestFit returned, and at one pixel more.
 */
#include "desktop/backends/text/best_fit.hpp"

#include <gtest/gtest.h>

namespace brindle::text {
namespace {

class BestFitTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FallbackFont latin;
        latin.regular.file = "DejaVuSans.ttf";
        FontLibraryLoad load = FontLibrary::load({.families = {{"sans", {latin}}}});
        ASSERT_TRUE(load.library) << load.error;
        // The raw pointer owns the library from here until TearDownTestSuite deletes it.
        fonts_ = load.library.release();
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    static FontLibrary& fonts() { return *fonts_; }

  private:
    static FontLibrary* fonts_;
};

FontLibrary* BestFitTest::fonts_ = nullptr;

TEST_F(BestFitTest, ALayoutFitsOnlyWhenNothingIsCutOverflowsOrBrokenInsideAWord) {
    const TextStyle style{"sans", 18.0f, false};
    struct Case {
        const char* name;
        const char* text;
        TextBox box;
        float lineSpacing;
        bool fits;
    } cases[] = {
        {"one line with room", "Doctor", {.width = 200, .height = 40}, 1.0f, true},
        {"two lines in a box of one", "Police Officer", {.width = 96, .height = 24}, 1.0f, false},
        {"two lines in a box of two", "Police Officer", {.width = 96, .height = 48}, 1.0f, true},
        {"the second line moved down by the spacing",
         "Police Officer",
         {.width = 96, .height = 48},
         1.5f,
         false},
        {"a word wider than the box is broken", "Photographer", {.width = 60, .height = 200}, 1.0f, false},
        {"a line that does not wrap overflows",
         "Police Officer",
         {.width = 60, .height = 200, .wrap = false},
         1.0f,
         false},
        {"centred and too wide",
         "Photographer",
         {.width = 60, .height = 200, .horizontal = HorizontalAlign::Centre, .wrap = false},
         1.0f,
         false},
        {"an unbounded box", "Photographer", {}, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Line spacing goes to fitsBox and not to layoutText, so the same two-line layout in a box
        // of 96 by 48 fits at 1.0 and is refused at 1.5.
        EXPECT_EQ(fitsBox(fonts().layoutText(c.text, style, c.box), c.box, c.lineSpacing), c.fits);
    }
}

TEST_F(BestFitTest, GivesTheLargestWholePixelSizeThatFitsDownToTheMinimum) {
    LayoutCache layouts(fonts());
    BestFit bestFit(layouts);
    struct Case {
        const char* name;
        const char* text;
        TextBox box;
        // The size in the style is the upper bound of the search; the text is never enlarged
        // beyond it.
        float largest;
        float minimum;
        bool fitsAtMinimum;
    } cases[] = {
        {"fits at its own size", "Chef", {.width = 96, .height = 40}, 18, 10, true},
        {"two lines shrunk into one cell", "Police Officer", {.width = 96, .height = 40}, 30, 10, true},
        {"a long word shrunk onto one line", "Photographer", {.width = 96, .height = 40}, 18, 8, true},
        {"nothing fits: the minimum", "Photographer", {.width = 20, .height = 10}, 18, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextStyle style{"sans", c.largest, false};
        const float size = bestFit.size(c.text, style, c.box, c.minimum);
        EXPECT_GE(size, c.minimum);
        EXPECT_LE(size, c.largest);
        TextStyle at = style;
        at.sizePx = size;
        EXPECT_EQ(fitsBox(fonts().layoutText(c.text, at, c.box), c.box), c.fitsAtMinimum);
        // If one pixel more no longer fits, the returned size is the largest whole step. A result
        // equal to the largest allowed size has no next step to try.
        if (c.fitsAtMinimum && size < c.largest) {
            at.sizePx = size + 1;
            EXPECT_FALSE(fitsBox(fonts().layoutText(c.text, at, c.box), c.box))
                << "one pixel larger fits too";
        }
        // When even the minimum is too big, as for "Photographer" in a box of 20 by 10, the
        // minimum of 10 comes back and the text overflows.
        if (!c.fitsAtMinimum) {
            EXPECT_EQ(size, c.minimum);
        }
        EXPECT_EQ(bestFit.size(c.text, style, c.box, c.minimum), size) << "the remembered size";
    }
}

}  // namespace
}  // namespace brindle::text
