/*
 * Sends small pictures through the codec and back, then feeds it bytes it must refuse. PNG has to
 * return identical pixels including alpha, while JPEG returns three channels that may drift within
 * a bound. A refusal has to come with a message.
 */
#include "desktop/bindings/image/image_codec.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brindle {
namespace {

// Alpha is 200 rather than 255, so a dropped or reset alpha is noticed. For the 37 x 21 picture
// colours reach at most 36 x 3 + 20 x 2 + 40 = 188, so no byte wraps and JPEG gets a smooth
// picture.
Image gradient(int w, int h, int channels) {
    Image img{w, h, channels, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                img.pixels.push_back(static_cast<uint8_t>(c == 3 ? 200 : x * 3 + y * 2 + c * 20));
    return img;
}

TEST(ImageCodec, PngKeepsEveryPixelAndJpegStaysClose) {
    DesktopImageCodec codec;
    Image rgba = gradient(37, 21, 4);
    auto png = codec.decode(codec.encodePng(rgba), ImageBudget::texture());
    ASSERT_TRUE(png) << png.error().message;
    EXPECT_EQ(png.value().width, 37);
    EXPECT_EQ(png.value().height, 21);
    EXPECT_EQ(png.value().pixels, rgba.pixels);

    auto decoded = codec.decode(codec.encodeJpeg(rgba, 95), ImageBudget::texture());
    ASSERT_TRUE(decoded) << decoded.error().message;
    const Image& jpeg = decoded.value();
    ASSERT_EQ(jpeg.channels, 3);
    int worst = 0;
    // The strides differ: pixel i starts at byte 3i in the JPEG and 4i in the source, whose alpha
    // is skipped.
    for (size_t i = 0; i < static_cast<size_t>(37 * 21); ++i)
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(jpeg.pixels[i * 3 + c]) - int(rgba.pixels[i * 4 + c])));
    EXPECT_LT(worst, 40);
}

TEST(ImageCodec, DamagedOrForeignDataIsRefusedWithAReason) {
    DesktopImageCodec codec;
    auto png = codec.encodePng(gradient(16, 16, 3));
    auto jpeg = codec.encodeJpeg(gradient(16, 16, 3));
    // Nothing at all, a foreign signature, half a PNG, and the first 20 bytes of a JPEG, which end
    // before its picture size is given.
    std::vector<std::vector<uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20),
    };
    for (const auto& bytes : bad) {
        auto decoded = codec.decode(bytes, ImageBudget::texture());
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(decoded.error().message.empty());
    }
}

}  // namespace
}  // namespace brindle
