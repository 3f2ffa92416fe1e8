/*
 * Checks how a camera image is cropped, flipped and turned to fill a viewport, and that a
 * projection matrix built from the same framing agrees with it. Each case runs through three
 * tests: corner texels against known camera pixels, texels to camera pixels and back, and 3D
 * points projected both by the matrix and by the intrinsics. Together they keep virtual objects
 * aligned with the picture behind them.
 */
#include "desktop/bindings/tracking/camera_framing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brindle::tracking {
namespace {

// The principal point (162, 115) is off the image centre (160, 120) and the focal lengths differ,
// so a swapped axis or an assumed centre shows up as an error.
const PinholeCamera kCamera{300.0, 310.0, 162.0, 115.0, 320, 240};

struct FramingCase {
    std::string name;
    CameraOrientation orientation;
    float viewportAspect;
    int textureWidth, textureHeight;
    PixelPosition bottomLeft;  // camera pixel shown by texel (0, 0)
    PixelPosition topRight;    // camera pixel shown by the last texel
};

// A 16:9 viewport keeps all 320 columns but only 320 * 9 / 16 = 180 rows, so 30 are cut at each
// edge and rows 30 to 209 remain. A square one keeps columns 40 to 279. Texel (0, 0) is the bottom
// left while camera row 0 is the top, so the upright case needs the vertical flip.
const std::vector<FramingCase> kCases{
    {"upright, same aspect", {false, true, false}, 4.0f / 3.0f, 320, 240, {0, 239}, {319, 0}},
    {"as it arrives", {false, false, false}, 4.0f / 3.0f, 320, 240, {0, 0}, {319, 239}},
    {"both flips", {true, true, false}, 4.0f / 3.0f, 320, 240, {319, 239}, {0, 0}},
    {"wide viewport crops rows", {false, true, false}, 16.0f / 9.0f, 320, 180, {0, 209}, {319, 30}},
    {"tall viewport crops columns", {false, true, false}, 1.0f, 240, 240, {40, 239}, {279, 0}},
    {"quarter turn", {false, false, true}, 3.0f / 4.0f, 240, 320, {0, 0}, {319, 239}},
    {"portrait", {true, true, true}, 3.0f / 4.0f, 240, 320, {319, 239}, {0, 0}},
};

class CameraFramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(CameraFramingTest, CropsToTheViewportAndMapsTexelsToCameraPixels) {
    const FramingCase& c = GetParam();
    const CameraFraming framing(kCamera, c.orientation, c.viewportAspect);
    ASSERT_TRUE(framing.valid());
    EXPECT_EQ(framing.textureWidth(), c.textureWidth);
    EXPECT_EQ(framing.textureHeight(), c.textureHeight);
    const PixelPosition first = framing.cameraPixelOf(0, 0);
    const PixelPosition last = framing.cameraPixelOf(c.textureWidth - 1, c.textureHeight - 1);
    EXPECT_EQ(first.column, c.bottomLeft.column);
    EXPECT_EQ(first.row, c.bottomLeft.row);
    EXPECT_EQ(last.column, c.topRight.column);
    EXPECT_EQ(last.row, c.topRight.row);
}

TEST_P(CameraFramingTest, ShowsEveryCameraPixelAtTheCentreOfItsTexel) {
    const FramingCase& c = GetParam();
    const CameraFraming framing(kCamera, c.orientation, c.viewportAspect);
    for (int y = 0; y < c.textureHeight; y += 37)
        for (int x = 0; x < c.textureWidth; x += 29) {
            // Goes from texel to camera pixel and back to a viewport point between 0 and 1. Scaled
            // by the texture size, that point must be the texel's centre: texel 0 gives 0.5, not
            // 0.
            const PixelPosition p = framing.cameraPixelOf(x, y);
            const Vec2 at = framing.viewportPointOf(p.column, p.row);
            EXPECT_NEAR(at.x * c.textureWidth, x + 0.5f, 1e-3f) << x << "," << y;
            EXPECT_NEAR(at.y * c.textureHeight, y + 0.5f, 1e-3f) << x << "," << y;
        }
}

TEST_P(CameraFramingTest, ProjectsViewSpacePointsOntoTheirCameraPixels) {
    const FramingCase& c = GetParam();
    const CameraFraming framing(kCamera, c.orientation, c.viewportAspect);
    const Mat4 projection = framing.projectionMatrix(0.05f, 20.0f);
    for (const Vec3 view : {Vec3{0.0f, 0.0f, -1.0f}, Vec3{0.12f, -0.07f, -0.4f}, Vec3{-0.3f, 0.2f, -2.5f}}) {
        // The same point in OpenCV's camera frame, projected by the intrinsics.
        const double X = view.x, Y = -view.y, Z = -view.z;
        // For the first point X and Y are 0, which leaves the principal point, 162 and 115.
        const double u = kCamera.fx * X / Z + kCamera.cx;
        const double v = kCamera.fy * Y / Z + kCamera.cy;
        const Vec2 expected = framing.viewportPointOf(u, v);
        const Vec3 ndc = projection.multiplyPoint(view);
        // Normalized device coordinates run from -1 to 1 and viewport points from 0 to 1, so 0
        // maps to 0.5.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, expected.x, 1e-5f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, expected.y, 1e-5f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, CameraFramingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FramingCase>& param) {
                             std::string name = param.param.name;
                             // gtest takes only letters, digits and underscores in a parameter
                             // name. The cast matters because isalnum is undefined for negative
                             // char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(CameraFraming, IsInvalidWithoutIntrinsics) {
    EXPECT_FALSE(CameraFraming({}, {}, 1.0f).valid());
    EXPECT_FALSE(CameraFraming(kCamera, {}, 0.0f).valid());
}

}  // namespace
}  // namespace brindle::tracking
