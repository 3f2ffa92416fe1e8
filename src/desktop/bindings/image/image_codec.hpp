// PNG (libpng) and JPEG (libjpeg-turbo) decoding and encoding for the ImageCodec service.
// Decoding is defensive: the header's size is asked of the use's budget before any pixel is
// decoded, and damaged or cut-off data (a download that stopped early) gives an error, not a
// crash and not a picture with a grey or black tail.
#pragma once

#include "platform/image_codec.hpp"

namespace brindle {

class DesktopImageCodec : public ImageCodec {
  public:
    Result<Image> decode(const std::vector<uint8_t>& bytes, const ImageBudget& budget) override;
    std::vector<uint8_t> encodePng(const Image& image) override;
    std::vector<uint8_t> encodeJpeg(const Image& image, int quality = 75) override;
};

}  // namespace brindle
