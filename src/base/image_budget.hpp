// How large a picture from outside may be, one budget per use, asked before anything is decoded.
//
// A picture's header names its size and a small file can name a huge one (a 20000 x 20000 PNG of
// one colour compresses to about a megabyte and decodes to 1.6 GB), so every decoder reads the
// header first, asks the budget of the picture's use, and only then allocates:
//
//   if (Status<> fits = ImageBudget::texture().admit(width, height); !fits) return fits.error();
//
// The budgets leave room above the real content: the printed pages are A4 at 300 dpi
// (2480 x 3508, 8.7 megapixels), webcams deliver up to 4K (3840 x 2160, 8.3 megapixels).
#pragma once

#include <cstdint>
#include <string>

#include "base/result.hpp"

namespace brindle {

struct ImageBudget {
    const char* use = "";  // names the use in the error
    std::int64_t maxPixels = 0;
    std::int64_t maxSide = 0;  // per side as well: OpenGL textures and int sizes have their limits

    // A camera frame: twice a 4K frame.
    static constexpr ImageBudget cameraFrame() { return {"camera frame", 4096 * 4096, 8192}; }
    // A texture (downloaded, or of a scene): what the GPU holds without trouble, 64 MiB of RGBA.
    static constexpr ImageBudget texture() { return {"texture", 4096 * 4096, 16384}; }
    // A printed page's picture: A4 at 600 dpi (4960 x 7016) still fits.
    static constexpr ImageBudget pagePicture() { return {"page picture", 6000 * 6000, 16384}; }

    // Whether a picture of this size may be decoded; the error says why not.
    Status<> admit(std::int64_t width, std::int64_t height) const {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        if (width <= 0 || height <= 0) return Error{"a picture of " + size + " is empty"};
        if (width > maxSide || height > maxSide || width * height > maxPixels)
            return Error{"a picture of " + size + " is over the " + use + " budget of " +
                         std::to_string(maxPixels) + " pixels (" + std::to_string(maxSide) + " per side)"};
        return {};
    }
};

}  // namespace brindle
