// Hostile pictures for the tests: a PNG whose header names any size over a body of a few bytes,
// as an attacker or a broken server would send it, so that no test needs gigabytes to show that a
// picture is refused from its header alone.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brindle::testing {

inline std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void appendPngChunk(std::vector<std::uint8_t>& out, std::string_view type,
                           const std::vector<std::uint8_t>& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, pngCrc(out.data() + typeAt, out.size() - typeAt));
}

// An 8-bit RGB PNG of width x height whose image data is a few bytes of one deflate block: whole
// and well-formed up to the pixels, which a decoder that trusts the header starts allocating for.
inline std::vector<std::uint8_t> pngClaimingSize(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x60, 0x00, 0x00});
    appendPngChunk(png, "IEND", {});
    return png;
}

}  // namespace brindle::testing
