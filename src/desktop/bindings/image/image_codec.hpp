// PNG (libpng) and JPEG (libjpeg-turbo) decoding and encoding for the ImageCodec service.
// Decoding is defensive: dimensions are bounded and damaged data gives an error, not a crash.
#pragma once

#include "platform/image_codec.hpp"

namespace brindle {

class DesktopImageCodec : public ImageCodec {
  public:
    static constexpr int kMaxDimension = 16384;
    Result<Image> decode(const std::vector<uint8_t>& bytes) override;
    std::vector<uint8_t> encodePng(const Image& image) override;
    std::vector<uint8_t> encodeJpeg(const Image& image, int quality = 75) override;
};

}  // namespace brindle
