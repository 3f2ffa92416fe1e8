/*
 * Checks how a paragraph is cut into lines and how a text is cut into paragraphs. The helper feeds
 * breakLines() a width function that counts code points, so a maximum width reads as a number of
 * characters, and turns the returned ranges back into strings. The table of cases and the test of
 * forbidden splits both go through it.
 */
#include "desktop/backends/text/line_breaker.hpp"

#include <gtest/gtest.h>

#include <string>

#include "desktop/backends/text/utf8.hpp"

namespace brindle::text {
namespace {

// Lines as text, with every code point 1 unit wide.
std::vector<std::string> breakWithUnitWidths(const std::u32string& text, float width,
                                             std::function<bool(std::size_t)> canSplitBefore = {}) {
    const LineBreakRequest request{
        .paragraph = text,
        .maxWidth = width,
        .widthOf = [](std::size_t begin, std::size_t end) { return static_cast<float>(end - begin); },
        .canSplitBefore = std::move(canSplitBefore),
    };
    std::vector<std::string> lines;
    for (const LineRange& range : breakLines(request)) {
        // A range counts code points from the start of the paragraph, with end exclusive. Spaces
        // dropped at a break lie in no range, so they vanish from the result.
        lines.push_back(toUtf8(std::u32string_view(text).substr(range.begin, range.end - range.begin)));
    }
    return lines;
}

using Lines = std::vector<std::string>;

struct BreakCase {
    const char* what;
    std::u32string text;
    float width;
    Lines lines;
};

class GreedyLineBreaking : public testing::TestWithParam<BreakCase> {};

TEST_P(GreedyLineBreaking, FillsEachLineBeforeStartingTheNext) {
    EXPECT_EQ(breakWithUnitWidths(GetParam().text, GetParam().width), GetParam().lines) << GetParam().what;
}

// With width 8, "one two" takes 7 and adding " three" would need 13, so the line ends after "two".
// Width 0 means no limit, whereas 0.5 is a real limit that no character meets; a line then still
// takes one character, so the breaking moves forward.
INSTANTIATE_TEST_SUITE_P(
    Cases, GreedyLineBreaking,
    testing::Values(
        BreakCase{"fits on one line", U"one two", 7, {"one two"}},
        BreakCase{"breaks at the last space that fits", U"one two three", 8, {"one two", "three"}},
        BreakCase{"drops the spaces at a break", U"one    two", 5, {"one", "two"}},
        BreakCase{"keeps the indentation of the paragraph", U"  one two", 6, {"  one", "two"}},
        BreakCase{"drops trailing spaces", U"one   ", 10, {"one"}},
        BreakCase{"splits a word wider than the line", U"abcdefgh xy", 3, {"abc", "def", "gh", "xy"}},
        BreakCase{"puts a word that fits alone on its own line", U"ab abcd", 4, {"ab", "abcd"}},
        BreakCase{"gives an empty paragraph one empty line", U"", 5, {""}},
        BreakCase{"gives an all-space paragraph one empty line", U"   ", 5, {""}},
        BreakCase{"does not wrap without a width", U"one two three", 0, {"one two three"}},
        BreakCase{"keeps one character per line when nothing fits", U"abc", 0.5f, {"a", "b", "c"}}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(LineBreaker, NeverSplitsWhereTheCallerForbidsIt) {
    // Pretend "b" and "d" are marks that must stay with the letter before them.
    const std::u32string text = U"abcd";
    // The index is that of the code point that would start the next line. Splits before 1 and 3
    // are refused, so the lines grow to two units although the width is 1.
    const auto notBeforeMarks = [&](std::size_t i) { return text[i] != U'b' && text[i] != U'd'; };
    EXPECT_EQ(breakWithUnitWidths(text, 1, notBeforeMarks), (Lines{"ab", "cd"}));
}

TEST(LineBreaker, SplitsParagraphsAtLineFeedsAndCarriageReturnLineFeeds) {
    const std::u32string text = U"one\r\ntwo\n\nthree\n";
    const std::vector<std::u32string_view> paragraphs = splitParagraphs(text);
    // Four line feeds give five paragraphs, the last one empty because the text ends in a line
    // feed.
    EXPECT_EQ(paragraphs, (std::vector<std::u32string_view>{U"one", U"two", U"", U"three", U""}));
}

}  // namespace
}  // namespace brindle::text
