/*
 * Turns a "#rrggbb" string into three channel bytes, giving nullopt for a wrong length, a missing
 * '#' or a character that is not a hex digit.
 */
#include "content_gen/colour.hpp"

namespace brindle::content {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Rgb> parseHexColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint8_t values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        // Both digits are 0 to 15, so the result is at most 15 * 16 + 15 = 255 and fits the byte.
        values[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgb{values[0], values[1], values[2]};
}

}  // namespace brindle::content
