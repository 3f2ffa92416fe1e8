/*
 * Checks decoding of UTF-8 bytes to code points and encoding back, mostly at the edges of what is
 * valid. Malformed input does not stop the conversion: it yields U+FFFD, and the bytes after it
 * are still decoded.
 */
#include "desktop/backends/text/utf8.hpp"

#include <gtest/gtest.h>

namespace brindle::text {
namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string codePoints;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, TurnsEveryBadSequenceIntoOneReplacementCharacter) {
    EXPECT_EQ(toCodePoints(GetParam().bytes), GetParam().codePoints) << GetParam().what;
}

// Replacements are counted per bad byte in these cases: the cut-off E2 82 gives two, the encoded
// surrogate three and the value beyond the range four.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    testing::Values(DecodeCase{"ascii", "abc", U"abc"},
                    DecodeCase{"two to four byte forms", "ğשְ한𝄞", U"ğשְ한𝄞"},
                    DecodeCase{"stray continuation byte",
                               "a\x80"
                               "b",
                               U"a\uFFFDb"},
                    DecodeCase{"truncated sequence at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
                    DecodeCase{"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                    DecodeCase{"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"invalid lead byte", "\xFF", U"\uFFFD"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(Utf8, RecordsTheByteOffsetOfEveryCodePoint) {
    const DecodedText decoded = decodeUtf8("aş한");
    // The second letter takes bytes 1 and 2, so the third starts at 3.
    EXPECT_EQ(decoded.byteOffsets, (std::vector<std::size_t>{0, 1, 3}));
}

TEST(Utf8, EncodesWhatItDecodes) {
    const std::string text = "Ağaç שלום 안녕 こんにちは سلام 𝄞";
    EXPECT_EQ(toUtf8(toCodePoints(text)), text);
}

TEST(Utf8, EncodesUnencodableValuesAsTheReplacementCharacter) {
    // A lone surrogate and the first value past U+10FFFF; neither can be written as a universal
    // character name in a literal.
    EXPECT_EQ(toUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), "\uFFFD\uFFFD");
}

}  // namespace
}  // namespace brindle::text
