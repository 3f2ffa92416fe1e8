/*
 * Checks tag stripping as a plain string function, with input and expected output paired in a
 * table and no engine or player needed.
 */
#include "desktop/bindings/player/rich_text.hpp"

#include <gtest/gtest.h>

namespace brindle::player {
namespace {

struct Case {
    const char* in;
    const char* out;
};

class RichText : public ::testing::TestWithParam<Case> {};

TEST_P(RichText, knownTagsAreTakenOutAndOtherTextStays) {
    EXPECT_EQ(stripRichTextTags(GetParam().in), GetParam().out);
}

// An unclosed `<i>` is still removed, while `<bold>` stays although it begins like `<b>`, so the
// whole tag name has to match.
INSTANTIATE_TEST_SUITE_P(Cases, RichText,
                         ::testing::Values(Case{"<b>Play</b>", "Play"},
                                           Case{"<color=#ff0000>red</color> x", "red x"},
                                           Case{"<size=40>big</size>", "big"}, Case{"a < b > c", "a < b > c"},
                                           Case{"<i>open", "open"}, Case{"<bold>", "<bold>"}, Case{"", ""}));

}  // namespace
}  // namespace brindle::player
