/*
 * Converts text to and from %XX escapes byte by byte, without regard to character encoding, so a
 * multi-byte UTF-8 character becomes several escapes. The two encoders differ in which bytes they
 * keep, and share `appendEscaped` for the rest; `percentDecode` reverses the escapes.
 */
#include "uri_escape.hpp"

namespace brindle::web {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isAlphaNumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// '%' is deliberately absent from the set, because whether it may stay depends on the two
// characters after it, which `escapeUri` checks.
bool isUriCharacter(unsigned char c) {
    constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    return isAlphaNumeric(c) || kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes an unsigned char so that the shift yields an index from 0 to 15: byte 0xE9 gives 14 and 9,
// written "%E9". A negative char would index outside the table.
void appendEscaped(std::string& out, unsigned char c) {
    out.push_back('%');
    out.push_back(kHexDigits[c >> 4]);
    out.push_back(kHexDigits[c & 0x0f]);
}

}  // namespace

std::string escapeUri(std::string_view uri) {
    std::string out;
    out.reserve(uri.size());
    for (std::size_t i = 0; i < uri.size(); ++i) {
        const auto c = static_cast<unsigned char>(uri[i]);
        // Only the '%' needs this test, as the hex digits after it pass as ordinary characters. "a
        // b%20%zz" becomes "a%20b%20%25zz".
        const bool startsEscape =
            c == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 && hexValue(uri[i + 2]) >= 0;
        if (isUriCharacter(c) || startsEscape) {
            out.push_back(static_cast<char>(c));
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string encodeFormComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isAlphaNumeric(c) || c == '-' || c == '.' || c == '_' || c == '*') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // `out` is non-empty after the first field even if its name and value are empty, since '='
        // is always written.
        if (!out.empty()) out.push_back('&');
        out += encodeFormComponent(name);
        out.push_back('=');
        out += encodeFormComponent(value);
    }
    return out;
}

// A '+' stays a plus, so this does not undo the space rule of `encodeFormComponent`.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return std::nullopt;
        const char decoded = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        // local_url.cpp passes decoded names on as C strings, which would end early at a NUL.
        if (decoded == '\0') return std::nullopt;
        out.push_back(decoded);
        i += 2;
    }
    return out;
}

}  // namespace brindle::web
