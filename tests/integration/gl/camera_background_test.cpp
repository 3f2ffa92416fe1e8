/*
 * Renders a two by two picture as the camera's background and reads the screen back to see which
 * colour lands in which corner. One test takes the picture through flips and quarter turns; the
 * other checks that scene items cover it while the rest of the picture stays visible.
 */
#include <gtest/gtest.h>

#include "gl_test_support.hpp"

namespace brindle::gl::testing {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};

// Texture order: row 0 is the bottom of the picture.
Color32 quadrant(int x, int y) {
    if (y == 0) return x == 0 ? kRed : kGreen;  // bottom-left red, bottom-right green
    return x == 0 ? kBlue : kYellow;            // top-left blue, top-right yellow
}

class CameraBackgroundTest : public GlTest {};

TEST_F(CameraBackgroundTest, TheCameraPictureFillsTheViewportFlippedAndTurnedAsAsked) {
    // Nearest filtering keeps the four texels as flat blocks of colour, so a sample inside a
    // quadrant is not a blend of its neighbours.
    const TextureHandle picture = texture(2, 2, quadrant, TextureFilter::Nearest);
    struct Case {
        const char* name;
        bool flipU, flipV;
        int quarterTurns;
        Color32 topLeft, topRight, bottomLeft, bottomRight;
    };
    // Corners are listed as seen on screen. One quarter turn goes counter-clockwise: blue moves
    // from top left to bottom left, and yellow from top right to top left. Three turns give the
    // clockwise result, and a half turn equals both flips together.
    const Case cases[] = {
        {"as is", false, false, 0, kBlue, kYellow, kRed, kGreen},
        {"mirrored", true, false, 0, kYellow, kBlue, kGreen, kRed},
        {"upside down", false, true, 0, kRed, kGreen, kBlue, kYellow},
        {"half turn", false, false, 2, kGreen, kRed, kYellow, kBlue},
        {"quarter turn", false, false, 1, kYellow, kGreen, kBlue, kRed},
        {"three quarter turns", false, false, 3, kRed, kBlue, kGreen, kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDescription frame = screenFrame();
        frame.cameras = {
            {.cameraImage = {.texture = picture, .uv = UvTransform::make(c.flipU, c.flipV, c.quarterTurns)}}};
        frame.readbacks = {ScreenReadback{}};
        const Image screen = renderer().render(frame).readbacks.at(0);
        // Stops here if nothing was read back, before pixels of an empty image are looked up.
        ASSERT_FALSE(screen.empty());
        // Screen rows count from the top here, unlike texture rows, so y = 30 is in the upper half
        // and y = 90 in the lower. The four points lie well away from the seams between the
        // colours.
        EXPECT_TRUE(colorNear(pixelOf(screen, 40, 30), c.topLeft));
        EXPECT_TRUE(colorNear(pixelOf(screen, 120, 30), c.topRight));
        EXPECT_TRUE(colorNear(pixelOf(screen, 40, 90), c.bottomLeft));
        EXPECT_TRUE(colorNear(pixelOf(screen, 120, 90), c.bottomRight));
    }
}

TEST_F(CameraBackgroundTest, ItemsAreDrawnOverTheCameraPicture) {
    const TextureHandle picture = texture(2, 2, quadrant, TextureFilter::Nearest);
    const TextureHandle white = texture(1, 1, [](int, int) { return Color32{255, 255, 255, 255}; });
    const MeshHandle quad = mesh(quadMesh(1, 1));
    FrameDescription frame = screenFrame();
    // The camera looks from z = 5 at the origin, where the identity matrix leaves the quad, so the
    // quad appears in the middle of the screen.
    frame.cameras = {{.view = lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0}),
                      .projection = Mat4::orthographic(-2, 2, -1.5f, 1.5f, 0.1f, 10),
                      .cameraImage = {.texture = picture}}};
    frame.items = {texturedItem(quad, white, Mat4::identity())};
    frame.readbacks = {ScreenReadback{}};
    const Image screen = renderer().render(frame).readbacks.at(0);
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(colorNear(pixelOf(screen, 80, 60), {255, 255, 255, 255}));
    // Near the top left corner, outside the quad, the picture shows through; without a UV
    // transform that corner is blue, as in the "as is" case.
    EXPECT_TRUE(colorNear(pixelOf(screen, 10, 10), kBlue));
}

}  // namespace
}  // namespace brindle::gl::testing
