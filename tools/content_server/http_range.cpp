/*
 * Interprets a Range header against a file size. parseRange() returns the whole file for a header
 * it cannot parse or that lists several ranges, a part with both ends inside the file, or
 * unsatisfiable when no requested byte exists.
 */
#include "content_server/http_range.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace brindle::content_server {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A position of digits only; one past any file size saturates rather than failing, so that
// `bytes=99999999999999999999-` is unsatisfiable instead of ignored.
std::optional<std::uint64_t> position(std::string_view digits) {
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Setting bit 0x20 folds ASCII capitals to lower case, so "Bytes" matches "bytes".
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

}  // namespace

ByteRange parseRange(std::string_view header, std::uint64_t size) {
    const ByteRange whole{};
    const auto equals = header.find('=');
    if (equals == std::string_view::npos || !equalsIgnoringCase(trimmed(header.substr(0, equals)), "bytes"))
        return whole;
    const std::string_view rangeSet = trimmed(header.substr(equals + 1));
    if (rangeSet.find(',') != std::string_view::npos) return whole;
    const auto dash = rangeSet.find('-');
    if (dash == std::string_view::npos) return whole;
    const std::string_view from = trimmed(rangeSet.substr(0, dash));
    const std::string_view to = trimmed(rangeSet.substr(dash + 1));
    const ByteRange unsatisfiable{ByteRange::Kind::Unsatisfiable, 0, 0};

    if (from.empty()) {  // the last n bytes
        const auto count = position(to);
        if (!count) return whole;
        // An empty file is caught here, so size - 1 below cannot wrap.
        if (*count == 0 || size == 0) return unsatisfiable;
        // For a size of 1000, "bytes=-200" gives 800 to 999; a count above the size is cut to it
        // and yields the complete file as a part.
        return {ByteRange::Kind::Part, size - std::min(*count, size), size - 1};
    }
    const auto first = position(from);
    if (!first) return whole;
    // An open end such as "bytes=500-" keeps this maximum and is clamped to the last byte below.
    std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
    if (!to.empty()) {
        const auto given = position(to);
        // A reversed range such as "bytes=9-5" is malformed, so it is ignored instead of answered
        // as unsatisfiable.
        if (!given || *given < *first) return whole;
        last = *given;
    }
    // Also covers an empty file, for which every start is too large. For a size of 1000,
    // "bytes=900-5000" passes and becomes 900 to 999.
    if (*first >= size) return unsatisfiable;
    return {ByteRange::Kind::Part, *first, std::min(last, size - 1)};
}

}  // namespace brindle::content_server
