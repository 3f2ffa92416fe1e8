/*
 * Checks one entry name and returns the first reason to refuse it, looking at the whole name, then
 * its bytes, then its segments.
 */
#include "entry_name.hpp"

namespace brindle::bundle {

Status<> checkEntryName(std::string_view name, std::size_t maxLength) {
    if (name.empty()) return Error{"name is empty"};
    if (name.size() > maxLength) return Error{"name is longer than " + std::to_string(maxLength) + " bytes"};
    if (name.front() == '/') return Error{"name is an absolute path"};
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) return Error{"name contains a NUL byte"};
        // Bytes from 0x80 up pass, so names may hold UTF-8.
        if (byte < 0x20 || byte == 0x7f) return Error{"name contains a control character"};
        if (c == '\\') return Error{"name contains a backslash"};
        if (c == ':') return Error{"name contains a colon"};
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing slash shows up as an empty segment: for "a/" the first
    // pass sets start to 2, equal to the size, and the second finds "".
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty()) return Error{"name has an empty path segment"};
        if (segment == "." || segment == "..") return Error{"name contains a '.' or '..' segment"};
        start = end + 1;
    }
    return {};
}

}  // namespace brindle::bundle
