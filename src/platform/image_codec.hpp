// Image decoding and encoding (PNG, JPEG), as a service with a backend.
//
// What is installed: the images slot of the current engine's Services, which current() reads (the
// desktop's libpng/libjpeg codec in the application); a fresh engine has a codec that decodes
// nothing and encodes to no bytes, each with a log line, so a component that writes pictures
// learns it has nothing to write.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/image_budget.hpp"
#include "base/result.hpp"

namespace brindle {

// 8-bit pixels, rows from the top, tightly packed.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;  // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;
};

class ImageCodec {
  public:
    virtual ~ImageCodec() = default;
    // PNG or JPEG by content; an error for anything else, for damaged or cut-off data, and for a
    // picture whose header names a size over `budget` (refused before its pixels are decoded).
    virtual Result<Image> decode(const std::vector<uint8_t>& bytes, const ImageBudget& budget) = 0;
    virtual std::vector<uint8_t> encodePng(const Image& image) = 0;
    virtual std::vector<uint8_t> encodeJpeg(const Image& image, int quality = 75) = 0;

    // The current engine's codec (Services::images()).
    static ImageCodec& current();
};

// The default of a fresh engine: refuses every picture.
std::unique_ptr<ImageCodec> makeRefusingImageCodec();

}  // namespace brindle
