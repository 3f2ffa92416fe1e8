/*
 * Checks the conversion of text from reading order to display order, where the leftmost glyph
 * comes first: letter shaping, reversal, digit formats, bracket mirroring and word wrap. Tables
 * cover single conversions through toDisplay(). The wrapping tests use wrapToDisplay() with a
 * fixed-width measure and often build the expected lines with toDisplay() itself, so they rely on
 * the tables above to prove the shaping.
 */
#include "desktop/backends/text/rtl_shaper.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/backends/text/utf8.hpp"

namespace brindle::text {
namespace {

std::string utf8(std::u32string_view codePoints) {
    return toUtf8(codePoints);
}

// logical holds the text in reading order, display the same text as drawn from left to right.
struct ShapingCase {
    const char* what;
    std::string logical;
    RtlOptions options;
    std::string display;
};

class RtlShaperCases : public testing::TestWithParam<ShapingCase> {};

TEST_P(RtlShaperCases, ProducesTheDisplayForm) {
    const ShapingCase& c = GetParam();
    EXPECT_EQ(RtlShaper{}.toDisplay(c.logical, c.options), c.display) << c.what;
}

// Both leave digits as typed. They differ in the base direction, which is forced here and taken
// from the text in the next one.
const RtlOptions kRtlWestern{DigitFormat::Western, BaseDirection::RightToLeft};
const RtlOptions kAutoWestern{DigitFormat::Western, BaseDirection::Auto};

// Right-to-left words come out last letter first: the Arabic word starts with its final beh,
// U+FE8F, and ends with its opening kaf, U+FEDB. A ligature shortens the text, so the four letters
// of the lam-alef case give three code points. Text on either side of a line feed is reordered on
// its own, so the paragraphs keep their sequence.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RtlShaperCases,
    testing::Values(
        // kaf-teh-alef-beh: initial, medial, final, then isolated beh after the non-joining alef.
        ShapingCase{"Arabic word", "كتاب", kRtlWestern, utf8(U"\uFE8F\uFE8E\uFE98\uFEDB")},
        // lam and alef merge into the final lam-alef ligature; no filler is left behind.
        ShapingCase{"lam-alef ligature", "سلام", kRtlWestern, utf8(U"\uFEE1\uFEFC\uFEB3")},
        ShapingCase{"Persian gaf and tcheh", "گچ", kRtlWestern, utf8(U"\uFB7B\uFB94")},
        ShapingCase{"Persian peh", "پدر", kRtlWestern, utf8(U"\uFEAD\uFEAA\uFB58")},
        ShapingCase{"Persian jeh", "ژاله", kRtlWestern, utf8(U"\uFEEA\uFEDF\uFE8D\uFB8A")},
        ShapingCase{"Persian yeh", "چای", kRtlWestern, utf8(U"\uFBFC\uFE8E\uFB7C")},
        ShapingCase{"Hebrew is reversed without shaping", "שלום עולם", kRtlWestern, "םלוע םולש"},
        // Points stay after their letter, where a left-to-right renderer expects marks.
        ShapingCase{"Hebrew points follow their letters", "שָׁלוֹם", kRtlWestern,
                    utf8(U"\u05DD\u05D5\u05B9\u05DC\u05E9\u05B8\u05C1")},
        ShapingCase{"Latin passes through", "Hello, World (1-2)!", kAutoWestern, "Hello, World (1-2)!"},
        ShapingCase{"Turkish passes through", "Ağaç şişe ılık İzmir", kAutoWestern, "Ağaç şişe ılık İzmir"},
        ShapingCase{"Latin words keep their order in a right-to-left paragraph", "Brindle AR 2024",
                    kRtlWestern, "Brindle AR 2024"},
        ShapingCase{"empty text", "", kRtlWestern, ""},
        ShapingCase{"line feeds separate paragraphs", "שלום\nעולם", kRtlWestern, "םולש\nםלוע"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(RtlShaper, KeepsTheOrderOfLatinDigitsInsideRightToLeftText) {
    const RtlShaper shaper;
    const std::string display = shaper.toDisplay("عمري 25 سنة", kRtlWestern);
    // The words swap sides around the number, but the number itself is not reversed; turning the
    // whole string around would show 52.
    EXPECT_EQ(display, shaper.toDisplay("سنة", kRtlWestern) + " 25 " + shaper.toDisplay("عمري", kRtlWestern));
}

TEST(RtlShaper, MirrorsBracketsAroundRightToLeftText) {
    const RtlShaper shaper;
    const std::string word = shaper.toDisplay("كتاب", kRtlWestern);
    // Reordering moves the closing bracket to the left end, and mirroring then turns it into an
    // opening one, so the result still starts with "(".
    EXPECT_EQ(shaper.toDisplay("(كتاب)", kRtlWestern), std::string("(").append(word).append(")"));
}

TEST(RtlShaper, TakesTheBaseDirectionFromTheFirstStrongLetterWhenAsked) {
    const RtlShaper shaper;
    // A Latin sentence quoting Hebrew stays left-to-right; only the Hebrew word turns.
    EXPECT_EQ(shaper.toDisplay("Say שלום now", kAutoWestern), "Say םולש now");
    // The same sentence forced right-to-left puts the runs in right-to-left order.
    EXPECT_EQ(shaper.toDisplay("Say שלום now", kRtlWestern), "now םולש Say");
}

struct DigitCase {
    const char* what;
    std::string logical;
    DigitFormat format;
    std::string expectedDigits;
};

class DigitFormats : public testing::TestWithParam<DigitCase> {};

TEST_P(DigitFormats, RewriteDigitsAndKeepTheirOrder) {
    const DigitCase& c = GetParam();
    const std::string display = RtlShaper{}.toDisplay(c.logical, {c.format, BaseDirection::RightToLeft});
    // Looks for the digits as one run, so the check holds wherever the number lands in the line,
    // while a reversed "24" would fail it.
    EXPECT_NE(display.find(c.expectedDigits), std::string::npos) << c.what << ": " << display;
}

// The contextual format follows the letters before the number: 42 changes after Arabic and stays
// as it is after Hebrew. With no letter before it the number also stays, even though Arabic
// follows.
INSTANTIATE_TEST_SUITE_P(
    Formats, DigitFormats,
    testing::Values(
        DigitCase{"western keeps digits", "عدد 42", DigitFormat::Western, "42"},
        DigitCase{"arabic-indic", "عدد 42", DigitFormat::ArabicIndic, utf8(U"\u0664\u0662")},
        DigitCase{"eastern arabic-indic", "عدد 42", DigitFormat::EasternArabicIndic, utf8(U"\u06F4\u06F2")},
        DigitCase{"contextual after Arabic", "عدد 42", DigitFormat::Contextual, utf8(U"\u0664\u0662")},
        DigitCase{"contextual after Hebrew", "מספר 42", DigitFormat::Contextual, "42"},
        DigitCase{"contextual before any letter", "42 عدد", DigitFormat::Contextual, "42"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(RtlShaper, ReplacesMalformedBytesAndKeepsGoing) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(RtlShaper{}.toDisplay("a\xFF"
                                    "b",
                                    kAutoWestern),
              utf8(U"a\uFFFDb"));
}

TEST(RtlShaper, CutsTextBeyondItsLimitAndSaysSo) {
    // Declared before the shaper, whose callback refers to it, so it is destroyed after the
    // shaper.
    std::vector<std::string> warnings;
    const RtlShaper shaper(
        {.maxCodePoints = 3, .warn = [&](const std::string& w) { warnings.push_back(w); }});
    EXPECT_EQ(shaper.toDisplay("abcdef", kAutoWestern), "abc");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("6 code points"), std::string::npos);
}

// Every code point is 10 pixels wide, so widths are easy to reason about.
class FixedAdvanceMeasure : public TextMeasure {
  public:
    float advanceWidth(std::string_view text, const TextStyle&) override {
        // Counts code points, not bytes; an Arabic or Hebrew letter takes two bytes in UTF-8 and
        // would otherwise measure double.
        return 10.0f * static_cast<float>(toCodePoints(text).size());
    }
};

TEST(RtlWordWrap, BreaksInLogicalOrderAndReordersEachLine) {
    const RtlShaper shaper;
    FixedAdvanceMeasure measure;
    // The first two words and their space are 9 code points, 90 pixels; the third word would bring
    // the line to 130. Lines are chosen in reading order and reordered afterwards, since
    // reordering first would put the last word on the first line.
    const WrappedText wrapped = shaper.wrapToDisplay("كتاب كبير جدا", 95.0f, {}, measure, kRtlWestern);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0], shaper.toDisplay("كتاب كبير", kRtlWestern));
    EXPECT_EQ(wrapped.lines[1], shaper.toDisplay("جدا", kRtlWestern));
    EXPECT_EQ(wrapped.joined(), wrapped.lines[0] + "\n" + wrapped.lines[1]);
}

TEST(RtlWordWrap, EveryLineFitsTheWidth) {
    const RtlShaper shaper;
    FixedAdvanceMeasure measure;
    const char* text = "רואים את הכוכבים בלילה בהיר ושמחים מאוד ללמוד עליהם";
    const WrappedText wrapped = shaper.wrapToDisplay(text, 120.0f, {}, measure, kRtlWestern);
    EXPECT_GT(wrapped.lines.size(), 3u);
    // Measures the finished display line, after reordering; 120 pixels hold 12 code points.
    for (const std::string& line : wrapped.lines) EXPECT_LE(measure.advanceWidth(line, {}), 120.0f) << line;
}

TEST(RtlWordWrap, SplitsAWordWiderThanTheLine) {
    const RtlShaper shaper;
    FixedAdvanceMeasure measure;
    // 35 pixels hold three letters, so eight letters split into 3, 3 and 2, and each piece is
    // reversed by itself.
    const WrappedText wrapped = shaper.wrapToDisplay("אבגדהוזח", 35.0f, {}, measure, kRtlWestern);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"גבא", "והד", "חז"}));
}

TEST(RtlWordWrap, ShowsTheFirstPieceOfASplitArabicWordInItsOwnForms) {
    const RtlShaper shaper;
    FixedAdvanceMeasure measure;
    // Split after kaf-teh: the teh ends its line, so it takes its final form, not the medial one.
    const WrappedText wrapped = shaper.wrapToDisplay("كتاب", 25.0f, {}, measure, kRtlWestern);
    // The first line reads from the left: final teh, then initial kaf. The remaining letters are
    // shaped as a word of their own.
    EXPECT_EQ(wrapped.lines,
              (std::vector<std::string>{utf8(U"\uFE96\uFEDB"), shaper.toDisplay("اب", kRtlWestern)}));
}

TEST(RtlWordWrap, StartsANewLineAtEveryLineFeed) {
    const RtlShaper shaper;
    FixedAdvanceMeasure measure;
    // The width is too large to force a break, so the two line feeds alone make the three lines,
    // the blank one included.
    const WrappedText wrapped = shaper.wrapToDisplay("אב\n\nגד", 1000.0f, {}, measure, kRtlWestern);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"בא", "", "דג"}));
}

TEST(RtlWordWrap, DoesNotWrapWithoutAWidth) {
    const RtlShaper shaper;
    FixedAdvanceMeasure measure;
    // A width of 0 switches wrapping off, but the single line is still reordered.
    const WrappedText wrapped = shaper.wrapToDisplay("שלום עולם", 0.0f, {}, measure, kRtlWestern);
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"םלוע םולש"}));
}

}  // namespace
}  // namespace brindle::text
