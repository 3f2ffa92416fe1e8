/*
 * Renders small scenes to the screen and checks single pixels to pin down how draw items are
 * culled, lit, layered, depth-tested, tinted and skipped. Each test describes a frame with cameras
 * and items, and renderScreen adds a readback, renders it and hands back the picture. Most scenes
 * share one orthographic front camera, so a world position converts to a pixel by simple
 * arithmetic. Expected colours are far apart, which lets one pixel tell which item, if any,
 * covered it.
 */
#include <gtest/gtest.h>

#include "gl_test_support.hpp"

namespace brindle::gl::testing {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
// Dark grey instead of black, so that an item drawn black by mistake is not taken for one that was
// left out.
constexpr Color32 kBackground{20, 20, 20, 255};

// Orthographic view of the z = 0 plane: x -2..2, y -1.5..1.5 fill the 160x120 screen.
CameraPass frontCamera() {
    // One world unit is 40 pixels on both axes (160 / 4 and 120 / 3), and the origin is at pixel
    // (80, 60). An item moved to x = -1 is therefore centred on column 40 and one at x = 1 on
    // column 120, the columns many tests read.
    return {.view = lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0}),
            .projection = Mat4::orthographic(-2, 2, -1.5f, 1.5f, 0.1f, 10),
            .background = Color::fromColor32(kBackground)};
}

// Ambient only, at full strength: a lit shader then shows its texture unchanged.
DirectionalLight flatLight() {
    return {.color = {0, 0, 0, 1}, .ambient = {1, 1, 1, 1}};
}

class DrawItemsTest : public GlTest {
  protected:
    // Takes the frame by value because it replaces the readbacks. If none comes back, the failed
    // expectation is recorded and an empty image is returned instead of reading the front of an
    // empty list.
    Image renderScreen(FrameDescription frame) {
        frame.readbacks = {ScreenReadback{}};
        FrameResult result = renderer().render(frame);
        EXPECT_EQ(result.readbacks.size(), 1u);
        return result.readbacks.empty() ? Image{} : std::move(result.readbacks.front());
    }
    TextureHandle solid(Color32 color) {
        return texture(1, 1, [color](int, int) { return color; });
    }
};

TEST_F(DrawItemsTest, ADobelSidedQuadSeenFromBehindShowsItsTextureMirrored) {
    const MeshHandle quad = mesh(quadMesh(2, 2));
    // Left half red, right half blue, as seen from the front.
    const TextureHandle halves = texture(
        2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; }, TextureFilter::Nearest);
    FrameDescription frame = screenFrame();
    frame.light = flatLight();
    CameraPass behind = frontCamera();
    // Seen from z = -5, the right of the screen is world -x. Pixel 60 is half a unit left of
    // centre, which is world x = +0.5, in the half that is blue from the front.
    behind.view = lookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    frame.cameras = {behind};
    frame.items = {texturedItem(quad, halves, Mat4::identity(), "dobelSided")};

    const Image screen = renderScreen(frame);
    ASSERT_FALSE(screen.empty());
    // From behind, the texture's left half is on the right of the screen.
    EXPECT_TRUE(colorNear(pixelOf(screen, 60, 60), kBlue));
    EXPECT_TRUE(colorNear(pixelOf(screen, 100, 60), kRed));
}

// The quad's front faces +z and the camera stands at -z. The same one-sided shader gives
// background or red depending on the item's flag alone, while dobelSided shows the back without
// the flag.
TEST_F(DrawItemsTest, AOneSidedQuadSeenFromBehindIsCulledUnlessTheItemIsTwoSided) {
    const MeshHandle quad = mesh(quadMesh(2, 2));
    const TextureHandle red = solid(kRed);
    struct Case {
        const char* shader;
        bool twoSided;
        Color32 expected;
    };
    for (const Case& c : {Case{"Unlit/Texture", false, kBackground}, Case{"Standard", false, kBackground},
                          Case{"Unlit/Texture", true, kRed}, Case{"dobelSided", false, kRed}}) {
        SCOPED_TRACE(std::string(c.shader) + (c.twoSided ? " two-sided" : ""));
        FrameDescription frame = screenFrame();
        frame.light = flatLight();
        CameraPass behind = frontCamera();
        behind.view = lookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
        frame.cameras = {behind};
        DrawItem item = texturedItem(quad, red, Mat4::identity(), c.shader);
        item.twoSided = c.twoSided;
        frame.items = {item};
        EXPECT_TRUE(colorNear(pixelOf(renderScreen(frame), 80, 60), c.expected));
    }
}

TEST_F(DrawItemsTest, TheBackOfADobelSidedQuadIsLitByALightOnItsOwnSide) {
    const MeshHandle quad = mesh(quadMesh(2, 2));
    const TextureHandle white = solid({255, 255, 255, 255});
    struct Case {
        Vec3 lightTravels;
        uint8_t expected;
    };
    // Ambient 0.2 and light 0.8: fully lit is 255, ambient alone is 51.
    for (const Case& c : {Case{{0, 0, 1}, 255}, Case{{0, 0, -1}, 51}}) {
        SCOPED_TRACE(c.lightTravels.z);
        FrameDescription frame = screenFrame();
        frame.light = {
            .direction = c.lightTravels, .color = {0.8f, 0.8f, 0.8f, 1}, .ambient = {0.2f, 0.2f, 0.2f, 1}};
        CameraPass behind = frontCamera();
        behind.view = lookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
        frame.cameras = {behind};
        frame.items = {texturedItem(quad, white, Mat4::identity(), "dobelSided")};
        EXPECT_TRUE(
            colorNear(pixelOf(renderScreen(frame), 80, 60), {c.expected, c.expected, c.expected, 255}));
    }
}

TEST_F(DrawItemsTest, TheCullingMaskHidesItemsOnLayersItLeavesOut) {
    const MeshHandle quad = mesh(quadMesh(1, 1));
    const TextureHandle red = solid(kRed);
    const TextureHandle green = solid(kGreen);
    DrawItem onDefault = texturedItem(quad, red, Mat4::translate({-1, 0, 0}));
    DrawItem onLayer5 = texturedItem(quad, green, Mat4::translate({1, 0, 0}));
    onLayer5.layer = 5;
    struct Case {
        uint32_t mask;
        Color32 left, right;
    };
    // Bit n of the mask stands for layer n. The item whose layer is not set counts as layer 0, so
    // the mask 1 shows red alone, 1 << 5 shows green alone and 0 shows neither.
    for (const Case& c : {Case{0xffffffffu, kRed, kGreen}, Case{1u << 0, kRed, kBackground},
                          Case{1u << 5, kBackground, kGreen}, Case{0, kBackground, kBackground}}) {
        SCOPED_TRACE(c.mask);
        FrameDescription frame = screenFrame();
        CameraPass camera = frontCamera();
        camera.cullingMask = c.mask;
        frame.cameras = {camera};
        frame.items = {onDefault, onLayer5};
        const Image screen = renderScreen(frame);
        EXPECT_TRUE(colorNear(pixelOf(screen, 40, 60), c.left));
        EXPECT_TRUE(colorNear(pixelOf(screen, 120, 60), c.right));
    }
}

// The camera is at z = 5, so red is 4 units away and blue 6, and both cover the centre. Were the
// later item to win, the order with blue last would show blue. Mixing two shaders makes sure that
// depth also holds across programs.
TEST_F(DrawItemsTest, TheNearerItemCoversTheFartherWhateverTheirShadersAndOrder) {
    const MeshHandle quad = mesh(quadMesh(2, 2));
    const DrawItem nearRed = texturedItem(quad, solid(kRed), Mat4::translate({0, 0, 1}), "Standard");
    const DrawItem farBlue = texturedItem(quad, solid(kBlue), Mat4::translate({0, 0, -1}), "Unlit/Texture");
    for (const std::vector<DrawItem>& items :
         {std::vector{nearRed, farBlue}, std::vector{farBlue, nearRed}}) {
        FrameDescription frame = screenFrame();
        frame.light = flatLight();
        frame.cameras = {frontCamera()};
        frame.items = items;
        EXPECT_TRUE(colorNear(pixelOf(renderScreen(frame), 80, 60), kRed));
    }
}

TEST_F(DrawItemsTest, MaterialColourTintsTheTextureAndFallsBackToWhiteWhenUnset) {
    const MeshHandle quad = mesh(quadMesh(1, 1));
    const TextureHandle white = solid({255, 255, 255, 255});
    DrawItem tinted = texturedItem(quad, white, Mat4::translate({-1, 0, 0}), "Standard");
    // White times green is green, so the tint shows unmixed. The order of the items below matters:
    // the plain one must follow the tinted one to catch a colour left behind in the program.
    tinted.properties.colors = {{"_Color", {0, 1, 0, 1}}};
    // Drawn right after the tinted one with the same program: must not inherit its colour.
    const DrawItem plain = texturedItem(quad, white, Mat4::translate({1, 0, 0}), "Standard");
    FrameDescription frame = screenFrame();
    frame.light = flatLight();
    frame.cameras = {frontCamera()};
    frame.items = {tinted, plain};
    const Image screen = renderScreen(frame);
    EXPECT_TRUE(colorNear(pixelOf(screen, 40, 60), kGreen));
    EXPECT_TRUE(colorNear(pixelOf(screen, 120, 60), {255, 255, 255, 255}));
}

// A bad item must not stop the frame: the camera still clears, the readback still arrives, and the
// places of both items show the background.
TEST_F(DrawItemsTest, ItemsWithAnUnknownShaderOrADestroyedMeshAreSkipped) {
    const MeshHandle quad = mesh(quadMesh(1, 1));
    const MeshHandle destroyed = mesh(quadMesh(1, 1));
    device().destroyMesh(destroyed);
    FrameDescription frame = screenFrame();
    frame.cameras = {frontCamera()};
    frame.items = {texturedItem(quad, solid(kRed), Mat4::translate({-1, 0, 0}), "No/Such Shader"),
                   texturedItem(destroyed, solid(kRed), Mat4::translate({1, 0, 0}))};
    const Image screen = renderScreen(frame);
    EXPECT_TRUE(colorNear(pixelOf(screen, 40, 60), kBackground));
    EXPECT_TRUE(colorNear(pixelOf(screen, 120, 60), kBackground));
}

TEST_F(DrawItemsTest, TwoCamerasShareTheScreenThroughTheirViewports) {
    const MeshHandle quad = mesh(quadMesh(8, 8));
    const TextureHandle red = solid(kRed);
    CameraPass left = frontCamera();
    left.viewport = {0, 0, kScreenWidth / 2, kScreenHeight};
    left.background = Color::fromColor32(kBlue);
    left.cullingMask = 0;  // only its clear colour shows
    CameraPass right = frontCamera();
    // The right half starts at column 80. This camera clears after the left one, so its clear has
    // to stay inside its own viewport or the blue at column 20 would be lost.
    right.viewport = {kScreenWidth / 2, 0, kScreenWidth / 2, kScreenHeight};
    FrameDescription frame = screenFrame();
    frame.cameras = {left, right};
    // At 8 by 8 units the quad is larger than the 4 by 3 view and fills the right half completely.
    // Red at column 20 would mean that the left camera ignored its empty mask.
    frame.items = {texturedItem(quad, red, Mat4::identity())};
    const Image screen = renderScreen(frame);
    EXPECT_TRUE(colorNear(pixelOf(screen, 20, 60), kBlue));
    EXPECT_TRUE(colorNear(pixelOf(screen, 140, 60), kRed));
}

}  // namespace
}  // namespace brindle::gl::testing
