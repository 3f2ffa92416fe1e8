// A character's palette texture: each distinct colour of the figure gets one 8x8 cell of a
// 64x64 image, and every vertex of a solid carries the texture coordinate of its cell's centre,
// so the whole figure draws with one texture and one material.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/result.hpp"
#include "content_gen/colour.hpp"
#include "content_gen/mesh.hpp"

namespace brindle::content {

class Palette {
  public:
    static constexpr int kCellsPerRow = 8;
    static constexpr int kCellPixels = 8;
    static constexpr int kImagePixels = kCellsPerRow * kCellPixels;

    // The cell of `colour` (added on first use); fails once the 64 cells are taken.
    Result<int> cellOf(const Rgb& colour);
    // Texture coordinate of a cell's centre; v grows upwards (v = 0 is the image's bottom row).
    static Vec2 uvOfCell(int cell);

    // Row-major RGB pixels, top row first; unused cells are white.
    std::vector<std::uint8_t> pixelsRgb() const;
    const std::vector<Rgb>& colours() const { return colours_; }

  private:
    std::vector<Rgb> colours_;
};

}  // namespace brindle::content
