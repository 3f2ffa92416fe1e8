/*
 * Converts text between UTF-8 bytes and code points in both directions. Decoding walks the input
 * one sequence at a time through a single helper, which reports the code point and how many bytes
 * it used, so each output entry can be paired with its byte offset. Encoding appends to a caller's
 * string and replaces values that UTF-8 cannot carry.
 */
#include "utf8.hpp"

#include <cstdint>

namespace brindle::text {

namespace {

// Bytes after the lead have the form 10xxxxxx; the low six bits carry the payload.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

struct Step {
    char32_t codePoint;
    std::size_t length;
};

// Decodes one sequence at the start of `bytes`; a bad sequence consumes only its first byte,
// so the following bytes get their own chance to start a valid sequence.
Step decodeOne(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80u) return {lead, 1};

    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this sequence length. C0 AF decodes to 0x2F, below the
    // two-byte minimum of 0x80, so it is rejected as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else {
        return {kReplacementCharacter, 1};
    }
    // Checked before the loop, so a sequence cut off by the end of the input is never read past
    // it.
    if (bytes.size() < length) return {kReplacementCharacter, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(byte)) return {kReplacementCharacter, 1};
        value = (value << 6) | (byte & 0x3Fu);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < minimum || value > 0x10FFFF || surrogate) return {kReplacementCharacter, 1};
    return {value, length};
}

}  // namespace

DecodedText decodeUtf8(std::string_view utf8) {
    DecodedText decoded;
    // Each step consumes at least one byte, so there are never more code points than bytes, and
    // the loop always ends.
    decoded.codePoints.reserve(utf8.size());
    decoded.byteOffsets.reserve(utf8.size());
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        const Step step = decodeOne(utf8.substr(offset));
        decoded.codePoints.push_back(step.codePoint);
        decoded.byteOffsets.push_back(offset);
        offset += step.length;
    }
    return decoded;
}

std::u32string toCodePoints(std::string_view utf8) {
    return decodeUtf8(utf8).codePoints;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint > 0x10FFFF || surrogate) codePoint = kReplacementCharacter;
    const auto value = static_cast<std::uint32_t>(codePoint);
    if (value < 0x80u) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800u) {
        out.push_back(static_cast<char>(0xC0u | (value >> 6)));
        out.push_back(static_cast<char>(0x80u | (value & 0x3Fu)));
    } else if (value < 0x10000u) {
        // U+20AC, for example, becomes E2 82 AC: the top four bits, then two groups of six.
        out.push_back(static_cast<char>(0xE0u | (value >> 12)));
        out.push_back(static_cast<char>(0x80u | ((value >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (value & 0x3Fu)));
    } else {
        out.push_back(static_cast<char>(0xF0u | (value >> 18)));
        out.push_back(static_cast<char>(0x80u | ((value >> 12) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | ((value >> 6) & 0x3Fu)));
        out.push_back(static_cast<char>(0x80u | (value & 0x3Fu)));
    }
}

std::string toUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t codePoint : codePoints) appendUtf8(out, codePoint);
    return out;
}

}  // namespace brindle::text
