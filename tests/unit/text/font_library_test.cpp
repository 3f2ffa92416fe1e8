/*
 * Checks how text is loaded, laid out, aligned, wrapped and drawn with real font files. Most tests
 * share one library, opened once with the default options, and one style of 24 pixels; the loading
 * tests at the end build their own from a chosen family list. Right-to-left samples go through
 * RtlShaper first, because layoutText places text in the order it is given. Many expected values
 * are measured by the library itself, so few font metrics are written down as numbers.
 */
#include "desktop/backends/text/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/backends/text/rtl_shaper.hpp"

namespace brindle::text {
namespace {

// One library for the whole suite: opening the system fonts is the slow part.
class FontLibraryTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FontLibraryLoad load = FontLibrary::load();
        // Warnings alone do not fail the suite. They are printed before the assertion so that they
        // are on screen when the load fails.
        for (const std::string& warning : load.warnings) std::cerr << "font warning: " << warning << "\n";
        ASSERT_TRUE(load.library) << load.error;
        // Ownership passes to the static pointer, and TearDownTestSuite deletes it.
        library_ = load.library.release();
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }
    static FontLibrary& fonts() { return *library_; }

    static const TextStyle kStyle;

  private:
    static FontLibrary* library_;
};

FontLibrary* FontLibraryTest::library_ = nullptr;
const TextStyle FontLibraryTest::kStyle{"sans", 24.0f, false};

// Follows a glyph to its face and the face to its file, then drops the directory so that the
// result does not depend on where the fonts are installed. An index past the last glyph throws.
std::string fileOf(FontLibrary& fonts, const TextLayout& layout, std::size_t glyph) {
    return fonts.faceFile(layout.glyphs.at(glyph).face).filename().string();
}

struct ScriptCase {
    const char* script;
    std::string text;
    const char* expectedFont;  // the fallback font that should draw the first glyph
};

class ScriptCoverage : public FontLibraryTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptCoverage, LaysOutEveryCharacterWithARealGlyph) {
    const ScriptCase& c = GetParam();
    const TextLayout layout = fonts().layoutText(c.text, kStyle);
    EXPECT_TRUE(layout.missing.empty()) << c.script;
    ASSERT_FALSE(layout.glyphs.empty()) << c.script;
    // Glyph 0 is a font's box for a missing character, so any other index shows that the chosen
    // font has the character.
    for (const PositionedGlyph& glyph : layout.glyphs) EXPECT_NE(glyph.glyph, 0u) << c.script;
    // Only the first glyph's font is compared; later characters, such as spaces, may come from
    // another one.
    EXPECT_EQ(fileOf(fonts(), layout, 0), c.expectedFont) << c.script;
    EXPECT_GT(layout.contentWidth, 0.0f);
}

const RtlShaper kShaper;

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptCoverage,
    testing::Values(ScriptCase{"Arabic", kShaper.toDisplay("مرحبا بالعالم"), "NotoSansArabic-Regular.ttf"},
                    ScriptCase{"Persian", kShaper.toDisplay("پدر و گچ ژاله چای"),
                               "NotoSansArabic-Regular.ttf"},
                    ScriptCase{"Hebrew", kShaper.toDisplay("שלום עולם"), "NotoSansHebrew-Regular.ttf"},
                    ScriptCase{"Korean", "안녕하세요 우주비행사", "NotoSansCJK-Regular.ttc"},
                    ScriptCase{"Japanese", "こんにちは カタカナ 宇宙飛行士", "NotoSansCJK-Regular.ttc"},
                    ScriptCase{"Turkish", "Ağaç şişe ılık İzmir ĞŞÇÖÜ", "NotoSans-Regular.ttf"}),
    [](const auto& param) { return std::string(param.param.script); });

// If the layout shaped or reversed the text a second time, byte offsets and x positions would no
// longer rise together, or the four forms would not give four glyphs.
TEST_F(FontLibraryTest, DrawsShapedArabicInTheOrderGivenWithoutShapingItAgain) {
    const std::string display = kShaper.toDisplay("كتاب");  // four presentation forms
    const TextLayout layout = fonts().layoutText(display, kStyle);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
        EXPECT_GT(layout.glyphs[i].byteOffset, layout.glyphs[i - 1].byteOffset);
        EXPECT_GT(layout.glyphs[i].x, layout.glyphs[i - 1].x);
    }
}

TEST_F(FontLibraryTest, ReportsCodePointsThatNoFontHas) {
    const TextLayout layout = fonts().layoutText("a\U000F0001b\U000F0001", kStyle);
    // The code point occurs twice but is listed once, while both places keep a glyph: a, box, b,
    // box make four.
    EXPECT_EQ(layout.missing, (std::vector<char32_t>{U'\U000F0001'}));
    EXPECT_EQ(layout.glyphs.size(), 4u) << "a missing character still takes the place of a box";
}

TEST_F(FontLibraryTest, WrapsAtSpacesToFitTheBoxWidth) {
    const std::string text = "the astronaut waves from the moon every morning";
    // The width is measured from the words meant for the first line, and the extra pixel keeps
    // rounding from pushing "waves" to the next one.
    const float width = fonts().advanceWidth("the astronaut waves", kStyle) + 1.0f;
    const TextLayout layout = fonts().layoutText(text, kStyle, {.width = width});
    ASSERT_GE(layout.lines.size(), 3u);
    // The phrase has 19 characters, so the space at the break is not counted among the line's
    // glyphs.
    EXPECT_EQ(layout.lines[0].glyphCount, std::string("the astronaut waves").size());
    for (const LayoutLine& line : layout.lines) EXPECT_LE(line.width, width);
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
        EXPECT_GT(layout.lines[i].baseline, layout.lines[i - 1].baseline + kStyle.sizePx);
    }
}

TEST_F(FontLibraryTest, StartsANewLineAtEveryLineFeedEvenWithoutWrapping) {
    // Three line feeds give four lines. The third is empty but still takes height, so "three" must
    // start below it.
    const TextLayout layout = fonts().layoutText("one\ntwo\n\nthree", kStyle, {.wrap = false});
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(layout.lines[2].glyphCount, 0u);
    EXPECT_GT(layout.lines[3].top, layout.lines[2].top);
}

struct AlignCase {
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    float expectedX;    // as a fraction of the free width
    float expectedTop;  // as a fraction of the free height
};

class Alignment : public FontLibraryTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, PlacesTheLineInTheFreeSpaceOfTheBox) {
    const AlignCase& c = GetParam();
    const TextBox box{.width = 400.0f, .height = 200.0f, .horizontal = c.horizontal, .vertical = c.vertical};
    const TextLayout layout = fonts().layoutText("Brindle", kStyle, box);
    ASSERT_EQ(layout.lines.size(), 1u);
    const LayoutLine& line = layout.lines[0];
    EXPECT_NEAR(line.x, c.expectedX * (box.width - line.width), 0.01f);
    EXPECT_NEAR(line.top, c.expectedTop * (box.height - layout.contentHeight), 0.01f);
    EXPECT_NEAR(layout.glyphs[0].x, line.x, 0.01f) << "glyphs move with their line";
}

INSTANTIATE_TEST_SUITE_P(Boxes, Alignment,
                         testing::Values(AlignCase{HorizontalAlign::Left, VerticalAlign::Top, 0.0f, 0.0f},
                                         AlignCase{HorizontalAlign::Centre, VerticalAlign::Middle, 0.5f,
                                                   0.5f},
                                         AlignCase{HorizontalAlign::Right, VerticalAlign::Bottom, 1.0f, 1.0f},
                                         AlignCase{HorizontalAlign::Right, VerticalAlign::Top, 1.0f, 0.0f}));

// Sums alpha over the image, so both more inked pixels and more opaque ones raise the total. It is
// 0 only when the image is fully transparent.
std::size_t coverage(const RgbaImage& image) {
    std::size_t total = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) total += image.alphaAt(x, y);
    return total;
}

TEST_F(FontLibraryTest, DrawsBoldWiderAndDarkerThanNormal) {
    const TextStyle bold{"sans", 24.0f, true};
    EXPECT_GT(fonts().advanceWidth("Brindle", bold), fonts().advanceWidth("Brindle", kStyle));
    // Both images have the same size, so their sums can be compared directly.
    EXPECT_GT(coverage(fonts().renderToImage("Brindle", bold, 200, 40)),
              coverage(fonts().renderToImage("Brindle", kStyle, 200, 40)));
}

TEST_F(FontLibraryTest, RendersTextIntoPixelsOfTheRequestedColour) {
    const RgbaImage image =
        fonts().renderToImage("Ağaç 안녕 שלום", kStyle, 320, 48, {.colour = Rgba8{10, 200, 30, 255}});
    ASSERT_EQ(image.pixels.size(), 320u * 48u * 4u);
    EXPECT_GT(coverage(image), 0u);
    bool foundInk = false;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        // Fully transparent pixels are skipped since they show no colour. Partly covered ones must
        // still hold the full green of 200, which means the colour is not multiplied by alpha.
        if (image.pixels[i + 3] == 0) continue;
        foundInk = true;
        EXPECT_EQ(image.pixels[i + 1], 200);
    }
    EXPECT_TRUE(foundInk);
    // Spaces take up width but must leave no ink.
    EXPECT_EQ(coverage(fonts().renderToImage("   ", kStyle, 64, 64)), 0u);
}

TEST_F(FontLibraryTest, PutsEveryDrawnGlyphIntoTheAtlas) {
    const TextLayout layout = fonts().layoutText("Atlas ready", kStyle);
    const GlyphPlacement placement = fonts().placeGlyphs(layout);
    ASSERT_TRUE(placement.complete);
    ASSERT_EQ(placement.regions.size(), layout.glyphs.size());
    // Regions run parallel to the glyphs, so the same index serves both. Even the space between
    // the two words must have one.
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) ASSERT_TRUE(placement.regions[i]) << i;
    const AtlasRegion& a = *placement.regions[0];
    EXPECT_GT(a.width, 0);
    EXPECT_LT(a.page, fonts().atlas().pageCount());
}

TEST_F(FontLibraryTest, MeasuresLinesForTheRightToLeftWordWrap) {
    const std::string description = "رائد الفضاء يسافر بين النجوم ويكتشف الكواكب البعيدة كل يوم";
    const TextStyle style{"sans", 20.0f, false};
    // The shaper measures with the same library and style that check the result. Its lines are
    // already in display order, so they are measured and laid out without being shaped again.
    const WrappedText wrapped = kShaper.wrapToDisplay(description, 150.0f, style, fonts());
    EXPECT_GT(wrapped.lines.size(), 2u);
    for (const std::string& line : wrapped.lines) {
        EXPECT_LE(fonts().advanceWidth(line, style), 150.0f);
        EXPECT_TRUE(fonts().layoutText(line, style).missing.empty());
    }
}

TEST(FontLibraryLoading, EmboldensTheRegularFaceWhenAFamilyHasNoBoldFace) {
    FallbackFont regularOnly;
    regularOnly.regular.file = "NotoSans-Regular.ttf";
    FontLibraryLoad load = FontLibrary::load({.families = {{"plain", {regularOnly}}}});
    ASSERT_TRUE(load.library) << load.error;
    FontLibrary& fonts = *load.library;
    const TextStyle normal{"plain", 24.0f, false};
    const TextStyle bold{"plain", 24.0f, true};
    const TextLayout layout = fonts.layoutText("Brindle", bold);
    EXPECT_TRUE(layout.glyphs.at(0).embolden);
    // The bold style uses the same face as the normal one; only the embolden flag sets them apart,
    // and it must affect both the advance and the ink.
    EXPECT_EQ(layout.glyphs[0].face, fonts.layoutText("Brindle", normal).glyphs[0].face);
    EXPECT_GT(fonts.advanceWidth("Brindle", bold), fonts.advanceWidth("Brindle", normal));
    EXPECT_GT(coverage(fonts.renderToImage("Brindle", bold, 200, 40)),
              coverage(fonts.renderToImage("Brindle", normal, 200, 40)));
}

TEST(FontLibraryLoading, FallsBackToTheDefaultFamilyAndWarnsOnceForAnUnknownName) {
    // Declared before the library because the warn callback writes to it by reference, so it is
    // destroyed after the library.
    std::vector<std::string> warnings;
    FallbackFont latin;
    latin.regular.file = "DejaVuSans.ttf";
    FontLibraryLoad load = FontLibrary::load(
        {.families = {{"sans", {latin}}}, .warn = [&](const std::string& w) { warnings.push_back(w); }});
    ASSERT_TRUE(load.library) << load.error;
    const TextLayout first = load.library->layoutText("x", {"fancy", 16.0f, false});
    // A second layout with the same unknown family must add no warning, which is why exactly one
    // is expected below.
    load.library->layoutText("y", {"fancy", 16.0f, false});
    EXPECT_EQ(load.library->faceFile(first.glyphs.at(0).face).filename(), "DejaVuSans.ttf");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fancy"), std::string::npos);
}

TEST(FontLibraryLoading, FailsWithAReasonWhenNoFontFileCanBeFound) {
    FallbackFont absent;
    absent.regular.file = "NoSuchFont-Regular.ttf";
    // A failed load is reported through the result: no library, a reason in error, and a warning
    // that names the file that was not found.
    const FontLibraryLoad load =
        FontLibrary::load({.searchDirectories = {"/nonexistent-font-dir"}, .families = {{"sans", {absent}}}});
    EXPECT_FALSE(load.library);
    EXPECT_FALSE(load.error.empty());
    ASSERT_FALSE(load.warnings.empty());
    EXPECT_NE(load.warnings[0].find("NoSuchFont-Regular.ttf"), std::string::npos);
}

TEST(FontLibraryLoading, ClampsAbsurdSizesInsteadOfFailing) {
    FallbackFont latin;
    latin.regular.file = "DejaVuSans.ttf";
    FontLibraryLoad load = FontLibrary::load({.families = {{"sans", {latin}}}});
    ASSERT_TRUE(load.library) << load.error;
    // A negative size must still give a usable width, and a huge one a bounded width. The test
    // limits only the advance of "x" and does not pin the sizes used instead.
    EXPECT_GT(load.library->advanceWidth("x", {"sans", -5.0f, false}), 0.0f);
    EXPECT_LE(load.library->advanceWidth("x", {"sans", 1e9f, false}), 512.0f);
}

}  // namespace
}  // namespace brindle::text
