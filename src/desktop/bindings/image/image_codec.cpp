/*
 * Picks the PNG or JPEG decoder by the data's first bytes and passes the budget on to it; other
 * data is an error.
 */
#include "desktop/bindings/image/image_codec.hpp"

#include <algorithm>

namespace brindle {

Result<Image> decodePng(const std::vector<uint8_t>& bytes, const ImageBudget& budget);
Result<Image> decodeJpeg(const std::vector<uint8_t>& bytes, const ImageBudget& budget);

Result<Image> DesktopImageCodec::decode(const std::vector<uint8_t>& bytes, const ImageBudget& budget) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    // Size is tested first, so short or empty input is not read past its end.
    if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin())) return decodePng(bytes, budget);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decodeJpeg(bytes, budget);
    return Error{"not a PNG or JPEG image"};
}

}  // namespace brindle
