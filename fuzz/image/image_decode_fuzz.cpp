// libFuzzer entry point: arbitrary bytes through the image codec's decode with the texture budget,
// as a downloaded texture reaches it. Any crash, sanitizer report or allocation past the budget's
// pixels is a bug.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "desktop/bindings/image/image_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static brindle::DesktopImageCodec codec;
    (void)codec.decode(std::vector<std::uint8_t>(data, data + size), brindle::ImageBudget::texture());
    return 0;
}
