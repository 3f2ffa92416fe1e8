// UTF-8 to code points and back. Text reaches us from downloaded language files, so decoding
// never trusts its input: malformed sequences, overlong forms, surrogates and values past
// U+10FFFF each become one U+FFFD instead of failing the whole string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brindle::text {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

struct DecodedText {
    std::u32string codePoints{};
    std::vector<std::size_t> byteOffsets{};  // byte offset in the input of each code point
};

DecodedText decodeUtf8(std::string_view utf8);
std::u32string toCodePoints(std::string_view utf8);

void appendUtf8(std::string& out, char32_t codePoint);
std::string toUtf8(std::u32string_view codePoints);

}  // namespace brindle::text
