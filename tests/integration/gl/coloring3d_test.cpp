// The colouring maths end to end: a page is photographed by a capture camera at an angle, the
// photograph is frozen, and a model whose uvs span the page is painted from that photograph
// through the page corners and the capture camera's matrices. Seen from straight above, the
// model must show the page itself.
#include <gtest/gtest.h>

#include <cmath>

#include "gl_test_support.hpp"

namespace brindle::gl::testing {
namespace {

constexpr float kAspect = 1.5f;  // page width / height
constexpr int kPageTexels = 96;  // page picture width
constexpr int kPageHeightTexels = static_cast<int>(kPageTexels / kAspect);
constexpr float kPageWidth = 0.2f;  // metres in the world

// A smooth picture, so that resampling twice (capture, then painting) costs little precision
// while any misplacement shows as a colour error.
Color32 pagePicture(int x, int y) {
    const float u = (static_cast<float>(x) + 0.5f) / kPageTexels;
    const float v = (static_cast<float>(y) + 0.5f) / kPageHeightTexels;
    const float wave = 0.5f + 0.5f * std::sin(2 * kPi * u) * std::cos(kPi * v);
    return {static_cast<uint8_t>(std::lround(255 * u)), static_cast<uint8_t>(std::lround(255 * v)),
            static_cast<uint8_t>(std::lround(255 * wave)), 255};
}

// The page lies on the desk (world y = 0) with its top edge away from the viewer (-z), its
// front facing up; the local page is x in [-0.5, 0.5], y in [-0.5/a, 0.5/a], scaled to size.
Mat4 pageToWorld() {
    Mat4 rotation = Mat4::identity();
    rotation.m = {1, 0, 0,  0,  // local x -> world +x
                  0, 0, -1, 0,  // local y -> world -z
                  0, 1, 0,  0,  // local z -> world +y
                  0, 0, 0,  1};
    return Mat4::translate({0.05f, 0, -0.03f}) * rotation * Mat4::scale({kPageWidth, kPageWidth, kPageWidth});
}

Mat4 pageCorners(const Mat4& toWorld) {
    const float h = 0.5f / kAspect;
    const Vec3 local[4] = {{-0.5f, h, 0}, {-0.5f, -h, 0}, {0.5f, h, 0}, {0.5f, -h, 0}};
    Mat4 corners;
    for (int row = 0; row < 4; ++row) {
        const Vec3 world = toWorld.multiplyPoint3x4(local[row]);
        corners.setRow(row, {world.x, world.y, world.z, 1});
    }
    return corners;
}

class Coloring3dTest : public GlTest {};

TEST_F(Coloring3dTest, AModelPaintedFromAnAngledCaptureShowsThePageSeenFromAbove) {
    const MeshHandle page = mesh(quadMesh(1, 1 / kAspect));
    const TextureHandle printed = texture(kPageTexels, kPageHeightTexels, pagePicture);
    const Mat4 toWorld = pageToWorld();
    const Vec3 pageCentre = toWorld.multiplyPoint3x4({0, 0, 0});

    // 1. The capture camera photographs the page from the side and above, into a render target
    //    that plays the frozen camera picture.
    constexpr int kCaptureWidth = 320, kCaptureHeight = 240;
    const RenderTargetHandle capture = renderTarget(kCaptureWidth, kCaptureHeight);
    const Mat4 captureView = lookAt(pageCentre + Vec3{0.22f, 0.3f, 0.2f}, pageCentre, {0, 1, 0});
    const Mat4 captureProjection = Mat4::perspective(45, 4.0f / 3.0f, 0.05f, 5);
    FrameDescription photograph = screenFrame();
    photograph.cameras = {{.view = captureView,
                           .projection = captureProjection,
                           .target = capture,
                           .background = {1, 0, 1, 1}}};
    photograph.items = {texturedItem(page, printed, toWorld)};
    renderer().render(photograph);

    // 2. A camera straight above frames the page exactly, one pixel per page texel, and draws
    //    the model painted by Sample/Coloring3D into a second render target.
    const RenderTargetHandle topView = renderTarget(kPageTexels, kPageHeightTexels);
    const float halfWidth = kPageWidth / 2, halfHeight = kPageWidth / kAspect / 2;
    DrawItem model{.mesh = page,
                   .shader = "Sample/Coloring3D",
                   .properties = {.textures = {{"_MainTex", device().renderTargetTexture(capture)}},
                                  .matrices = {{"_UvPints", pageCorners(toWorld)},
                                               {"_RenderingViewMatrix", captureView},
                                               {"_RenderingProjectMatrix", captureProjection}}},
                   .model = toWorld};
    FrameDescription painted = screenFrame();
    painted.cameras = {
        {.view = lookAt(pageCentre + Vec3{0, 1, 0}, pageCentre, {0, 0, -1}),
         .projection = Mat4::orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight, 0.1f, 2),
         .target = topView}};
    painted.items = {model};
    renderer().render(painted);

    Result<Image> seen = device().readTexture(device().renderTargetTexture(topView));
    ASSERT_TRUE(seen.ok()) << seen.error().message;
    double totalError = 0;
    int worstInside = 0;
    for (int y = 0; y < kPageHeightTexels; ++y) {
        for (int x = 0; x < kPageTexels; ++x) {
            const Color32 expected = pagePicture(x, y);
            const Color32 actual = pixelOf(seen.value(), x, y);
            const int error = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                                        std::abs(actual.b - expected.b)});
            totalError += error;
            // The outermost texels sample the photograph where the page meets its background.
            const bool inside = x >= 2 && y >= 2 && x < kPageTexels - 2 && y < kPageHeightTexels - 2;
            if (inside) worstInside = std::max(worstInside, error);
        }
    }
    EXPECT_LT(totalError / (kPageTexels * kPageHeightTexels), 2.5);
    EXPECT_LE(worstInside, 4);
}

TEST_F(Coloring3dTest, CornerRowsAddressThePageCornersTheirNamesSay) {
    // The "capture camera" is the identity, so clip space is world space and the picture spans
    // the square -1..1. The page covers its middle half; each corner of the page carries its
    // own colour and the rest of the picture is grey.
    const TextureHandle picture = texture(
        4, 4,
        [](int x, int y) {
            const bool onPage = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            if (!onPage) return Color32{128, 128, 128, 255};
            return x == 1 ? (y == 1 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255})
                          : (y == 1 ? Color32{0, 0, 255, 255} : Color32{255, 255, 0, 255});
        },
        TextureFilter::Nearest);
    Mat4 uvPints;
    uvPints.setRow(0, {-0.5f, 0.5f, 0, 1});   // left-top
    uvPints.setRow(1, {-0.5f, -0.5f, 0, 1});  // left-bottom
    uvPints.setRow(2, {0.5f, 0.5f, 0, 1});    // right-top
    uvPints.setRow(3, {0.5f, -0.5f, 0, 1});   // right-bottom
    // The model fills its target, so target pixels walk the model's uvs.
    const MeshHandle model = mesh(quadMesh(2, 2));
    const RenderTargetHandle target = renderTarget(4, 4);
    FrameDescription frame = screenFrame();
    frame.cameras = {{.target = target}};
    frame.items = {
        {.mesh = model,
         .shader = "Sample/Coloring3D",
         .properties = {.textures = {{"_MainTex", picture}}, .matrices = {{"_UvPints", uvPints}}}}};
    renderer().render(frame);
    Result<Image> seen = device().readTexture(device().renderTargetTexture(target));
    ASSERT_TRUE(seen.ok()) << seen.error().message;
    EXPECT_TRUE(colorNear(pixelOf(seen.value(), 0, 0), {255, 0, 0, 255}));    // left-bottom
    EXPECT_TRUE(colorNear(pixelOf(seen.value(), 0, 3), {0, 255, 0, 255}));    // left-top
    EXPECT_TRUE(colorNear(pixelOf(seen.value(), 3, 0), {0, 0, 255, 255}));    // right-bottom
    EXPECT_TRUE(colorNear(pixelOf(seen.value(), 3, 3), {255, 255, 0, 255}));  // right-top
}

}  // namespace
}  // namespace brindle::gl::testing
