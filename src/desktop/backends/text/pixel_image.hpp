// CPU pictures produced by the text engine: 8-bit coverage (glyphs, atlas pages) and RGBA8
// (rendered text). Rows are packed, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brindle::text {

struct AlphaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels{};  // width * height coverage values

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels{};  // width * height * 4, straight (not premultiplied) alpha

    std::uint8_t alphaAt(int x, int y) const {
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      3];
    }
};

}  // namespace brindle::text
