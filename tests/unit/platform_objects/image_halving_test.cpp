/*
 * Checks that halving brings a picture's longer side within a limit, that the size predicted from
 * the dimensions alone agrees with the result, and that each output pixel averages its source
 * block. Flat pictures serve for the sizes, a small hand-worked one for the averages.
 */
#include "platform/image_halving.hpp"

#include <gtest/gtest.h>

namespace brindle {
namespace {

Image filled(int width, int height, int channels, uint8_t value) {
    return {
        width, height, channels,
        std::vector<uint8_t>(
            static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels), value)};
}

TEST(ImageHalving, HalvesUntilTheLongSideFits) {
    struct Case {
        int width, height, largestSide, expectedWidth, expectedHeight;
    };
    // Odd sides round down: 1281 halves to 640, and 9 goes to 4, then 2. The first case needs a
    // second halving because 1754 is still above 1280.
    const Case cases[] = {
        {2480, 3508, 1280, 620, 877},  // a print-size page: twice
        {744, 1039, 1280, 744, 1039},  // fits: unchanged
        {1281, 10, 1280, 640, 5},
        {9, 1, 2, 2, 1},  // a side of one stays one
    };
    for (const Case& c : cases) {
        const Image out = halvedToFit(filled(c.width, c.height, 3, 7), c.largestSide);
        EXPECT_EQ(out.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(out.height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(out.pixels, std::vector<uint8_t>(out.pixels.size(), 7)) << "a flat picture stays flat";
        // The line above takes its length from the output itself, so the byte count is checked
        // separately here.
        EXPECT_EQ(out.pixels.size(), static_cast<size_t>(out.width * out.height * 3));
        EXPECT_EQ(halvedSizeToFit({c.width, c.height}, c.largestSide), (PictureSize{out.width, out.height}))
            << "the size known before decoding is the one decoding gives, " << c.width << "x" << c.height;
    }
}

TEST(ImageHalving, EachPixelIsTheMeanOfItsBlockWithAnOddEdgeFoldedIn) {
    // 5 x 2, one channel: columns 0-1 and 2-4 make the two output pixels.
    Image picture{5, 2, 1, {0, 255, 10, 20, 30, 255, 0, 40, 50, 60}};
    const Image out = halvedToFit(picture, 4);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    // The mean is 127.5, so plain truncation would give 127 and fail.
    EXPECT_EQ(out.pixels[0], 128) << "(0 + 255 + 255 + 0) / 4, rounded";
    EXPECT_EQ(out.pixels[1], 35) << "(10 + 20 + 30 + 40 + 50 + 60) / 6";
}

}  // namespace
}  // namespace brindle
