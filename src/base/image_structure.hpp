// Whether a PNG or JPEG file is whole. Decoders stop reading once they have the pixels they want
// (libpng) or fill what is missing with grey and report success (libjpeg through OpenCV), so a
// file cut off in transit or on disk would pass as a picture. These walk the file's own structure
// to its end marker without decoding anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace brindle {

namespace image_structure_detail {
inline std::size_t bigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::size_t{b[at]} << 24) | (std::size_t{b[at + 1]} << 16) | (std::size_t{b[at + 2]} << 8) |
           std::size_t{b[at + 3]};
}
}  // namespace image_structure_detail

// The chunks, walked from the signature, reach an IEND chunk that fits in the data.
inline bool pngReachesEnd(std::span<const std::uint8_t> bytes) {
    std::size_t at = 8;
    if (bytes.size() < at) return false;
    while (bytes.size() - at >= 12) {
        const std::size_t length = image_structure_detail::bigEndian32(bytes, at);
        const bool iend =
            bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' && bytes[at + 7] == 'D';
        if (length > bytes.size() - at - 12) return false;
        if (iend) return true;
        at += 12 + length;
    }
    return false;
}

enum class JpegWalk { ReachedEnd, Stopped, Damaged };

// Walks a JPEG's marker segments from the start-of-image marker, calling
// `visit(marker, body)` for each segment with a length (the body is what follows the length
// field); a visit that returns false stops the walk. Inside entropy-coded data 0xFF is followed by
// 0x00 (a stuffed byte) or a restart marker; any other marker there starts the next segment
// (progressive files hold several scans).
template <class Visit>
JpegWalk walkJpegSegments(std::span<const std::uint8_t> bytes, Visit&& visit) {
    std::size_t at = 2;
    if (bytes.size() < at || bytes[0] != 0xFF || bytes[1] != 0xD8) return JpegWalk::Damaged;
    while (at + 2 <= bytes.size()) {
        if (bytes[at] != 0xFF) return JpegWalk::Damaged;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xD9) return JpegWalk::ReachedEnd;
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size()) return JpegWalk::Damaged;
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2 || length > bytes.size() - at - 2) return JpegWalk::Damaged;
        if (!visit(marker, bytes.subspan(at + 4, length - 2))) return JpegWalk::Stopped;
        at += 2 + length;
        if (marker != 0xDA) continue;
        // A scan: skip its entropy-coded data up to the next marker that is not data.
        while (at + 1 < bytes.size()) {
            if (bytes[at] == 0xFF && bytes[at + 1] != 0x00 &&
                !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7))
                break;
            ++at;
        }
        if (at + 1 >= bytes.size()) return JpegWalk::Damaged;
    }
    return JpegWalk::Damaged;
}

// The marker segments reach an end-of-image marker.
inline bool jpegReachesEnd(std::span<const std::uint8_t> bytes) {
    return walkJpegSegments(bytes, [](std::uint8_t, std::span<const std::uint8_t>) { return true; }) ==
           JpegWalk::ReachedEnd;
}

}  // namespace brindle
