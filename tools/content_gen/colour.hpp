// 8-bit RGB colours as the content sources write them ("#rrggbb").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brindle::content {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Accepts exactly "#" followed by six hex digits.
std::optional<Rgb> parseHexColour(std::string_view text);

// Channel values in 0..1, for cairo and the rasteriser.
inline double channel(std::uint8_t value) {
    return value / 255.0;
}

}  // namespace brindle::content
