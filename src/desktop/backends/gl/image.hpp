// A picture in memory: 8-bit channels, rows packed without padding. Which row comes first is
// stated by whoever produces it (screen read-backs: top row first; texture read-backs: texture
// order, bottom row first).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brindle::gl {

// A rectangle of whole pixels; each API says whether y counts from the top or the bottom.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1, 3 or 4
    std::vector<uint8_t> pixels{};

    bool empty() const { return pixels.empty(); }
    size_t rowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
    const uint8_t* at(int x, int y) const {
        return pixels.data() + static_cast<size_t>(y) * rowBytes() +
               static_cast<size_t>(x) * static_cast<size_t>(channels);
    }
};

// Reverses the row order in place (top-first <-> bottom-first).
inline void flipRows(Image& image) {
    const size_t row = image.rowBytes();
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(
            image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top)),
            image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top + 1)),
            image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(bottom)));
    }
}

}  // namespace brindle::gl
