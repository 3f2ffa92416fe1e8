/*
 * Draws one lopsided frame, a green block near the top right of a black screen, and checks that it
 * comes back the right way up by three routes: readbacks asked for within the frame, a direct read
 * of the screen afterwards, and a PNG on disk that libpng decodes. The fixture gives each test an
 * empty folder, so a test can tell exactly what a write left behind. The screenshot test has to
 * render first, because the direct read and the saved file both take what is already on the
 * screen.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "desktop/backends/gl/png_writer.hpp"
#include "desktop/backends/gl/screen_readback.hpp"
#include "desktop/backends/gl/screenshot.hpp"
#include "gl_test_support.hpp"

namespace brindle::gl::testing {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// The screen: black, with a green block at x 100..119, y 10..29 from the top-left.
FrameDescription greenBlockFrame() {
    FrameDescription frame{.screenWidth = kScreenWidth, .screenHeight = kScreenHeight};
    frame.cameras = {CameraPass{}};
    frame.ui = {{.rect = {100, 10, 20, 20}, .color = {0, 1, 0, 1}}};
    return frame;
}

Image readPng(const std::filesystem::path& path) {
    png_image png;
    // libpng's simplified reader needs the struct zeroed and its version set before the first
    // call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return {};
    // RGB makes libpng convert whatever the file stores to three 8-bit channels. It must be set
    // before PNG_IMAGE_SIZE, which works from the format: 160 x 120 x 3 = 57600 bytes for a full
    // screen.
    png.format = PNG_FORMAT_RGB;
    Image image{.width = static_cast<int>(png.width), .height = static_cast<int>(png.height), .channels = 3};
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, top row first, the same layout the screen
    // readback is checked for.
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) return {};
    return image;
}

class ScreenCaptureTest : public GlTest {
  protected:
    std::filesystem::path folder_ = std::filesystem::path(::testing::TempDir()) / "brindle_gl_screen_capture";
    void SetUp() override {
        GlTest::SetUp();
        // Clearing before creating removes what an aborted run left, so the file counts below
        // start from zero.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        GlTest::TearDown();
    }
};

TEST_F(ScreenCaptureTest, AWholeScreenReadBackHasItsTopRowFirst) {
    FrameDescription frame = greenBlockFrame();
    frame.readbacks = {ScreenReadback{}};
    const Image screen = renderer().render(frame).readbacks.at(0);
    ASSERT_EQ(screen.width, kScreenWidth);
    ASSERT_EQ(screen.height, kScreenHeight);
    ASSERT_EQ(screen.channels, 3);
    EXPECT_TRUE(colorNear(pixelOf(screen, 110, 20), kGreen));
    // Row 100 is the mirror test: in an image with its bottom row first it would show screen row
    // 19, which is inside the green block.
    EXPECT_TRUE(colorNear(pixelOf(screen, 110, kScreenHeight - 20), kBlack));
}

TEST_F(ScreenCaptureTest, ARectangleReadBackIsTakenFromTheTopLeftWithinTheSameFrame) {
    FrameDescription frame = greenBlockFrame();
    // The first rectangle is the block itself, the second covers x 90..99 and ends right beside
    // it, and the third runs over the right edge (150 + 20 > 160) and the bottom edge (100 + 30 >
    // 120).
    frame.readbacks = {{.rect = {100, 10, 20, 20}}, {.rect = {90, 10, 10, 5}}, {.rect = {150, 100, 20, 30}}};
    const FrameResult result = renderer().render(frame);
    ASSERT_EQ(result.readbacks.size(), 3u);
    const Image& block = result.readbacks[0];
    ASSERT_EQ(block.width, 20);
    ASSERT_EQ(block.height, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) ASSERT_TRUE(colorNear(pixelOf(block, x, y), kGreen)) << x << ", " << y;
    }
    // Column 9 here is screen column 99; a readback shifted one pixel to the right would show the
    // block's green.
    EXPECT_TRUE(colorNear(pixelOf(result.readbacks[1], 9, 0), kBlack));
    // Past the screen's edge: nothing rather than undefined pixels.
    EXPECT_TRUE(result.readbacks[2].empty());
}

TEST_F(ScreenCaptureTest, AScreenshotIsWrittenAsAPngThatReadsBackTheSame) {
    renderer().render(greenBlockFrame());
    Result<Image> screen = readScreen(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(screen.ok()) << screen.error().message;
    const std::filesystem::path path = folder_ / "shot.png";
    Status<> saved = saveScreenshot(path, kScreenWidth, kScreenHeight);
    ASSERT_TRUE(saved.ok()) << saved.error().message;

    const Image file = readPng(path);
    ASSERT_EQ(file.width, kScreenWidth);
    ASSERT_EQ(file.height, kScreenHeight);
    // PNG is lossless and both images are packed RGB, so the bytes can be compared without a
    // tolerance.
    EXPECT_EQ(file.pixels, screen.value().pixels);
    // Only the finished file is left: the temporary was renamed into place.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()),
        1);
}

TEST_F(ScreenCaptureTest, APngThatCannotBeWrittenReportsWhyAndLeavesNothing) {
    const Image tiny{.width = 1, .height = 1, .channels = 3, .pixels = {1, 2, 3}};
    Status<> missingFolder = writePng(folder_ / "no such folder" / "x.png", tiny);
    ASSERT_FALSE(missingFolder.ok());
    EXPECT_NE(missingFolder.error().message.find("no such folder"), std::string::npos);
    // 2 x 2 pixels of 3 channels need 12 bytes and only one is given, so the folder exists this
    // time and the picture itself is the reason to refuse.
    Status<> malformed =
        writePng(folder_ / "bad.png", Image{.width = 2, .height = 2, .channels = 3, .pixels = {1}});
    EXPECT_FALSE(malformed.ok());
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

}  // namespace
}  // namespace brindle::gl::testing
