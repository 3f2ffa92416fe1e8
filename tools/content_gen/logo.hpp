// The Brindle logo: a smiling star rising out of an open picture book on a rounded tile, with the
// word "Brindle" under it. Painted as vectors, so the print cover, the scenes and the application
// icons all come from the same drawing.
//
// The content build writes it as (under StreamingAssets/):
//   brand/brindle.svg               the logo with its word, 512 units square
//   brand/brindle.png               the same, 512x512 pixels, transparent outside the tile
//   brand/brindle-mark.svg          the mark alone (the scalable application icon)
//   brand/icons/brindle-<N>.png     the mark alone, NxN pixels, N in kIconSizes (the icon theme's sizes)
#pragma once

#include <cairo.h>

#include <array>
#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace brindle::content {

inline constexpr std::array<int, 7> kIconSizes{16, 32, 48, 64, 128, 256, 512};
inline constexpr const char* kLogoSvgPath = "brand/brindle.svg";
inline constexpr const char* kMarkSvgPath = "brand/brindle-mark.svg";
inline constexpr const char* kLogoPngPath = "brand/brindle.png";

// "brand/icons/brindle-<size>.png"
std::string iconPath(int size);

// Paints the logo inside the square of side `size` whose top-left corner is (x, y), in the
// context's current user units; nothing falls outside that square. With the word mark the tile
// takes the upper part and "Brindle" is set below it. When the square comes out smaller than about
// 40 device pixels the small details (the star's face, the sparkles, the lines on the pages) are
// left out so the mark stays clear at icon sizes.
void paintBrindleLogo(cairo_t* cr, double x, double y, double size, bool withWordmark);

// Writes the SVG, the PNG and every icon under `assets`.
Status<> writeBrandFiles(const std::filesystem::path& assets);

}  // namespace brindle::content
