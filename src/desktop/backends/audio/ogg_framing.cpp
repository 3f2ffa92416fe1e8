/*
 * Each page's segment table gives the size of its body, and so the place of the next page; the
 * walk succeeds only if it lands exactly on the end of the bytes and the last page carries the end
 * flag.
 */
#include "ogg_framing.hpp"

#include <cstring>

namespace brindle::audio {
namespace {

constexpr std::size_t kPageHeaderSize = 27;
constexpr std::size_t kFlagsOffset = 5;
constexpr std::size_t kSegmentCountOffset = 26;
constexpr unsigned kEndOfStreamFlag = 0x04;

}  // namespace

Status<> checkOggFraming(std::span<const std::byte> bytes) {
    if (bytes.empty()) return Error{"empty stream"};
    std::size_t at = 0;
    bool lastPageEndsStream = false;
    while (at < bytes.size()) {
        const std::string where = " at offset " + std::to_string(at);
        if (bytes.size() - at < kPageHeaderSize) return Error{"truncated page header" + where};
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) return Error{"no page capture pattern" + where};
        const auto segments = std::to_integer<std::size_t>(bytes[at + kSegmentCountOffset]);
        // With two segments of 255 and 10 bytes, the table ends at `at` + 29, the body is 265
        // bytes and the next page starts at `at` + 294.
        const std::size_t tableEnd = at + kPageHeaderSize + segments;
        if (tableEnd > bytes.size()) return Error{"truncated segment table" + where};
        std::size_t bodySize = 0;
        for (std::size_t i = at + kPageHeaderSize; i < tableEnd; ++i)
            bodySize += std::to_integer<std::size_t>(bytes[i]);
        // The check above guarantees tableEnd <= size, so this subtraction cannot wrap.
        if (bodySize > bytes.size() - tableEnd) return Error{"truncated page body" + where};
        // Overwritten on each page, so an end flag in the middle of the data does not count.
        lastPageEndsStream = (std::to_integer<unsigned>(bytes[at + kFlagsOffset]) & kEndOfStreamFlag) != 0;
        at = tableEnd + bodySize;
    }
    if (!lastPageEndsStream) return Error{"stream ends without an end-of-stream page (truncated?)"};
    return {};
}

}  // namespace brindle::audio
