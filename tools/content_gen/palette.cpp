/*
 * Numbers colours in order of first use, then turns a number into a texture coordinate and the
 * whole list into pixels. The number is the colour's index in the list, so entries must not be
 * moved or removed once cellOf has handed their numbers out.
 */
#include "content_gen/palette.hpp"

#include <algorithm>

namespace brindle::content {

Result<int> Palette::cellOf(const Rgb& colour) {
    const auto it = std::find(colours_.begin(), colours_.end(), colour);
    if (it != colours_.end()) return static_cast<int>(it - colours_.begin());
    // Tested only after the search, so a full palette still answers for the colours it holds.
    if (colours_.size() >= static_cast<std::size_t>(kCellsPerRow * kCellsPerRow)) {
        return Error{"a figure uses more than 64 colours"};
    }
    colours_.push_back(colour);
    return static_cast<int>(colours_.size() - 1);
}

// Cell 9 is column 1, row 1: u = 1.5 / 8 = 0.1875 and v = 1 - 1.5 / 8 = 0.8125.
Vec2 Palette::uvOfCell(int cell) {
    const int column = cell % kCellsPerRow, row = cell / kCellsPerRow;
    return {(column + 0.5) / kCellsPerRow, 1.0 - (row + 0.5) / kCellsPerRow};
}

std::vector<std::uint8_t> Palette::pixelsRgb() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kImagePixels * kImagePixels * 3), 255);
    for (std::size_t cell = 0; cell < colours_.size(); ++cell) {
        const int column = static_cast<int>(cell) % kCellsPerRow, row = static_cast<int>(cell) / kCellsPerRow;
        for (int y = row * kCellPixels; y < (row + 1) * kCellPixels; ++y) {
            for (int x = column * kCellPixels; x < (column + 1) * kCellPixels; ++x) {
                std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kImagePixels + x) * 3)];
                p[0] = colours_[cell].r;
                p[1] = colours_[cell].g;
                p[2] = colours_[cell].b;
            }
        }
    }
    return pixels;
}

}  // namespace brindle::content
