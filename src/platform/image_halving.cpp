/*
 * Shrinks a picture by repeated halving until its longer side fits a limit. halvedSizeToFit()
 * applies the same size step as halved() without touching pixels, so it gives the dimensions
 * halvedToFit() will produce; the two must change together.
 */
#include "platform/image_halving.hpp"

#include <algorithm>
#include <cstddef>

namespace brindle {
namespace {

// One level down: output pixel (x, y) averages source columns 2x, 2x + 1 and rows 2y, 2y + 1;
// when a side is odd, its last output pixel takes in the left-over column or row as well.
Image halved(const Image& source) {
    Image out;
    // A side of 1 stays 1, so a 9x1 strip becomes 4x1 and not an empty picture.
    out.width = std::max(1, source.width / 2);
    out.height = std::max(1, source.height / 2);
    out.channels = source.channels;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                      static_cast<std::size_t>(out.channels));
    // Gives the inclusive source range of an output index. A side of 5 shrinks to 2: index 0
    // covers 0 to 1, index 1 covers 2 to 4.
    const auto spanOf = [](int index, int outSize, int sourceSize) {
        const int first = 2 * index;
        const int last = index == outSize - 1 ? sourceSize - 1 : std::min(first + 1, sourceSize - 1);
        return std::pair{first, last};
    };
    const std::size_t channels = static_cast<std::size_t>(source.channels);
    const std::size_t sourceRow = static_cast<std::size_t>(source.width) * channels;
    for (int y = 0; y < out.height; ++y) {
        const auto [top, bottom] = spanOf(y, out.height, source.height);
        for (int x = 0; x < out.width; ++x) {
            const auto [left, right] = spanOf(x, out.width, source.width);
            // Usually 4, but 9 in the corner where both sides are odd, and less than 4 when a side
            // is 1.
            const unsigned count = static_cast<unsigned>((bottom - top + 1) * (right - left + 1));
            for (std::size_t c = 0; c < channels; ++c) {
                unsigned sum = 0;
                for (int sy = top; sy <= bottom; ++sy)
                    for (int sx = left; sx <= right; ++sx)
                        sum += source.pixels[static_cast<std::size_t>(sy) * sourceRow +
                                             static_cast<std::size_t>(sx) * channels + c];
                // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4
                // = 3, where plain division would give 2.
                out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                            static_cast<std::size_t>(x)) *
                               channels +
                           c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

}  // namespace

// A limit of zero or less leaves the size as it is. With a limit of 256, 1000x300 goes to 500x150
// and then 250x75.
PictureSize halvedSizeToFit(PictureSize size, int largestSide) {
    while (largestSide > 0 && std::max(size.width, size.height) > largestSide)
        size = {std::max(1, size.width / 2), std::max(1, size.height / 2)};
    return size;
}

Image halvedToFit(Image image, int largestSide) {
    while (largestSide > 0 && std::max(image.width, image.height) > largestSide) image = halved(image);
    return image;
}

}  // namespace brindle
