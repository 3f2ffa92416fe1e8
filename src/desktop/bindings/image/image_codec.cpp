#include "desktop/bindings/image/image_codec.hpp"

namespace brindle {

Result<Image> decodePng(const std::vector<uint8_t>& bytes);
Result<Image> decodeJpeg(const std::vector<uint8_t>& bytes);

Result<Image> DesktopImageCodec::decode(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin())) return decodePng(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decodeJpeg(bytes);
    return Error{"not a PNG or JPEG image"};
}

}  // namespace brindle
