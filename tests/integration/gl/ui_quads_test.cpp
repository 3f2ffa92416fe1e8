/*
 * Draws lists of interface quads over a cleared black screen, reads the whole screen back in the
 * same frame and probes single pixels. The probes pin down where a quad lands, how it blends with
 * what is under it, which way up its texture is shown and how a one-channel atlas is used.
 * Readbacks have their top row first, so probes and quad rectangles use the same coordinates.
 */
#include <gtest/gtest.h>

#include "gl_test_support.hpp"

namespace brindle::gl::testing {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

class UiQuadsTest : public GlTest {
  protected:
    Image drawUi(std::vector<UiQuad> quads) {
        FrameDescription frame = screenFrame();
        frame.cameras = {CameraPass{}};  // clears the screen to black
        frame.ui = std::move(quads);
        frame.readbacks = {ScreenReadback{}};
        return renderer().render(frame).readbacks.at(0);
    }
};

TEST_F(UiQuadsTest, AQuadCoversExactlyItsPixelRectCountedFromTheTopLeft) {
    const Image screen = drawUi({{.rect = {10, 20, 30, 15}, .color = {1, 0, 0, 1}}});
    ASSERT_FALSE(screen.empty());
    struct Probe {
        int x, y;
        Color32 expected;
    };
    // The rect {10, 20, 30, 15} covers x 10..39 and y 20..34. The first four probes are its corner
    // pixels, the last four lie one pixel outside each side, so a shift or a wrong size by one
    // pixel fails.
    for (const Probe& p :
         {Probe{10, 20, kRed}, Probe{39, 20, kRed}, Probe{10, 34, kRed}, Probe{39, 34, kRed},
          Probe{9, 20, kBlack}, Probe{40, 20, kBlack}, Probe{10, 19, kBlack}, Probe{10, 35, kBlack}}) {
        SCOPED_TRACE(::testing::Message() << "pixel " << p.x << ", " << p.y);
        EXPECT_TRUE(colorNear(pixelOf(screen, p.x, p.y), p.expected));
    }
}

TEST_F(UiQuadsTest, LaterQuadsBlendOverEarlierOnesByTheirAlpha) {
    const Image screen = drawUi({{.rect = {0, 0, 80, 60}, .color = {1, 0, 0, 1}},
                                 {.rect = {40, 0, 80, 60}, .color = {0, 0, 1, 0.5f}}});
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(colorNear(pixelOf(screen, 20, 30), kRed));
    // At alpha 0.5 half of the red stays and half of the blue is added: 255 x 0.5 rounds to 128 in
    // both channels. Right of x = 80 there is only black below, so the blue stands alone.
    EXPECT_TRUE(colorNear(pixelOf(screen, 60, 30), {128, 0, 128, 255}));
    EXPECT_TRUE(colorNear(pixelOf(screen, 100, 30), {0, 0, 128, 255}));
}

TEST_F(UiQuadsTest, TheUvRectPicksThePartOfTheTextureShownUpright) {
    // Texture order: row 0 (red) is the bottom of the picture, row 1 (blue) its top.
    const TextureHandle stripes = texture(
        1, 2, [](int, int y) { return y == 0 ? kRed : kBlue; }, TextureFilter::Nearest);
    const Image screen = drawUi({{.rect = {0, 0, 40, 40}, .texture = stripes},
                                 {.rect = {60, 0, 40, 40}, .texture = stripes, .uv = {0, 0, 1, 0.5f}}});
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(colorNear(pixelOf(screen, 20, 5), kBlue));
    EXPECT_TRUE(colorNear(pixelOf(screen, 20, 35), kRed));
    // The uv rect stops at v = 0.5 and so holds only row 0. Even the top of this quad is red; with
    // v counted from the top it would be blue.
    EXPECT_TRUE(colorNear(pixelOf(screen, 80, 5), kRed));
}

TEST_F(UiQuadsTest, AGlyphAtlasGivesItsCoverageAsAlphaToTheQuadColour) {
    const uint8_t coverage[2] = {255, 64};
    // Made on the device directly because the fixture's helper takes Color32 pixels, not single
    // coverage bytes. The fixture therefore does not track it and the test destroys it itself.
    Result<TextureHandle> atlas = device().createTexture({.width = 2,
                                                          .height = 1,
                                                          .format = TextureFormat::R8,
                                                          .filter = TextureFilter::Nearest,
                                                          .pixels = coverage});
    ASSERT_TRUE(atlas.ok()) << atlas.error().message;
    const Image screen = drawUi(
        {{.rect = {0, 0, 100, 20}, .texture = atlas.value(), .color = {1, 1, 1, 1}, .glyphAtlas = true}});
    // Destroyed before the next ASSERT, which would leave the function early and keep the texture
    // alive.
    device().destroyTexture(atlas.value());
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(colorNear(pixelOf(screen, 25, 10), {255, 255, 255, 255}));
    // Two texels over 100 pixels: x 0..49 has coverage 255, x 50..99 has 64. White at alpha 64/255
    // over black gives 64.
    EXPECT_TRUE(colorNear(pixelOf(screen, 75, 10), {64, 64, 64, 255}));
}

}  // namespace
}  // namespace brindle::gl::testing
