/*
 * Checks how renderers copy materials, how the main camera is chosen, how cameras map between
 * world, clip and screen space, and how devices and textures move pixels. Most tests load a small
 * scene and query it directly. The projection tests compare the matrix a device hands out with
 * what the camera itself reports, first on the current device and then on a substitute that flips
 * render targets. The active render texture is shared state: a test that sets it has to clear it
 * before reading the screen.
 */
#include <gtest/gtest.h>

#include "platform/camera.hpp"
#include "platform/cpu_graphics_device.hpp"
#include "platform/graphics_device.hpp"
#include "platform/renderer.hpp"
#include "scene_fixture.hpp"

namespace brindle {
namespace {

using RenderingObjects = testing::SceneFixture;

TEST_F(RenderingObjects, ARenderersOwnMaterialIsACopyThatLeavesTheSharedOneUntouched) {
    auto shared = makeAsset<Material>("dobelSided");
    shared->setColor(Color{1, 0, 0, 1});
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    load([&](Scene& s) {
        a = &s.createObject("A").addComponent<MeshRenderer>();
        b = &s.createObject("B").addComponent<MeshRenderer>();
    });
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);

    // The first call makes the copy and puts it into the renderer in place of the shared material.
    // The edits below come after both renderers hold the shared one, so a leak would show there.
    auto own = a->material();
    own->setColor(Color{0, 1, 0, 1});
    own->setShader(*Shader::find("Sample/Coloring3D"));

    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer draws with its copy";
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared->shaderName(), "dobelSided");
    EXPECT_EQ(own->name(), shared->name() + " (Instance)");
}

TEST_F(RenderingObjects, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    Camera* disabledTagged = nullptr;
    Camera* untagged = nullptr;
    Camera* tagged = nullptr;
    load([&](Scene& s) {
        auto& d = s.createObject("Disabled");
        // This object is created first, so once its camera is enabled it comes before "Main".
        // Until then it has to be passed over.
        d.setTag(kMainCameraTag);
        disabledTagged = &d.addComponent<Camera>();
        disabledTagged->setEnabled(false);
        untagged = &s.createObject("Plain").addComponent<Camera>();
        auto& t = s.createObject("Main");
        t.setTag(kMainCameraTag);
        tagged = &t.addComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(), tagged);
    tagged->gameObject().setActive(false);
    // The untagged camera is still active here, and it is not used as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    disabledTagged->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabledTagged);
    // These are "Plain" and "Disabled". The camera on the inactive "Main" object is left out.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(RenderingObjects, APointInFrontOfTheCameraLandsInsideClipSpaceAndBackOnTheSameWorldPoint) {
    Camera* cam = nullptr;
    load([&](Scene& s) { cam = &s.createObject("Cam").addComponent<Camera>(); });
    // Moved and turned, so that a wrong order of translation and rotation would show; at the
    // origin many such mistakes cancel out.
    cam->transform().setPosition({1, 2, -3});
    cam->transform().setLocalEulerAngles({0, 30, 0});
    struct Case {
        Vec3 local;  // in the camera's frame: x right, y up, z forward
    } cases[] = {{{0, 0, 5}}, {{1, -0.5f, 10}}, {{-2, 1, 4}}};
    for (const Case& c : cases) {
        Vec3 world = cam->transform().transformPoint(c.local);
        Vec3 view = cam->worldToCameraMatrix().multiplyPoint3x4(world);
        EXPECT_NEAR(view.z, -c.local.z, 1e-4f) << "view space looks down -z";
        Vec4 clip = cam->projectionMatrix() * Vec4{view.x, view.y, view.z, 1};
        EXPECT_GT(clip.w, 0);
        // A point is inside clip space when x, y and z each lie between -w and w, which makes
        // sense only with the positive w checked above.
        for (float v : {clip.x, clip.y, clip.z}) EXPECT_LE(std::fabs(v), clip.w);
        Vec3 screen = cam->worldToScreenPoint(world);
        // The z of a screen point is the depth along the camera's forward axis in world units, and
        // screenToWorldPoint needs it to find the way back.
        EXPECT_NEAR(screen.z, c.local.z, 1e-4f);
        Vec3 back = cam->screenToWorldPoint(screen);
        EXPECT_NEAR((back - world).length(), 0, 1e-3f);
        Ray ray = cam->screenPointToRay({screen.x, screen.y});
        // The point on the ray nearest to `world`. The formula holds only for a direction of unit
        // length, so the check below also fails for one that is not normalised.
        Vec3 along = ray.origin + ray.direction * Vec3::dot(world - ray.origin, ray.direction);
        EXPECT_NEAR((along - world).length(), 0, 1e-3f);
    }
    // A point straight ahead lands in the middle of the screen however the camera is placed.
    Vec3 centre = cam->worldToScreenPoint(cam->transform().transformPoint({0, 0, 5}));
    EXPECT_NEAR(centre.x, Screen::width() / 2.0f, 1e-2f);
    EXPECT_NEAR(centre.y, Screen::height() / 2.0f, 1e-2f);
}

TEST_F(RenderingObjects, AnOverriddenProjectionIsUsedUntilReset) {
    Camera* cam = nullptr;
    load([&](Scene& s) { cam = &s.createObject("Cam").addComponent<Camera>(); });
    Mat4 intrinsics = Mat4::perspective(40, 4.0f / 3.0f, 0.1f, 50);
    // Taken before the override, so that the reset can be compared with it.
    Mat4 computed = cam->projectionMatrix();
    cam->setProjectionMatrix(intrinsics);
    EXPECT_EQ(cam->projectionMatrix(), intrinsics);
    cam->resetProjectionMatrix();
    EXPECT_EQ(cam->projectionMatrix(), computed);
    cam->setOrthographic(true);
    cam->setOrthographicSize(2);
    // Screen y equal to the height is the top edge. The camera sits at height 0, so that edge is 2
    // units up.
    Vec3 top = cam->screenToWorldPoint({0, static_cast<float>(Screen::height()), 1});
    EXPECT_NEAR(top.y, 2, 1e-4f) << "orthographic size is half the height";
}

// A device that keeps render targets top-down, as some APIs do.
class TopDownDevice final : public GraphicsDevice {
  public:
    // The drawing calls do nothing, as only the flip below matters. getGPUProjectionMatrix is not
    // overridden, so the base class code is what gets tested.
    void blit(const Texture&, RenderTexture*) override {}
    void readPixels(Rect, Texture2D&, int, int) override {}
    void renderCamera(Camera&) override {}
    bool flipsRenderTextureY() const override { return true; }
};

TEST_F(RenderingObjects, TheDeviceProjectionSamplesTheFrozenPictureWhereTheCameraSawThePoint) {
    Camera* cam = nullptr;
    load([&](Scene& s) { cam = &s.createObject("Cam").addComponent<Camera>(); });
    const Vec3 world{0.7f, -0.4f, 6};
    const Vec3 screen = cam->worldToScreenPoint(world);
    const Vec2 seen{screen.x / Screen::width(), screen.y / Screen::height()};  // 0..1 from the bottom-left
    // Projects the point as a shader would: dividing by w gives -1..1, and half of that plus 0.5
    // gives a texture coordinate from 0 to 1.
    auto sampleAt = [&](const Mat4& projection) {
        Vec3 v = cam->worldToCameraMatrix().multiplyPoint3x4(world);
        Vec4 clip = projection * Vec4{v.x, v.y, v.z, 1};
        return Vec2{clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f};
    };
    const Mat4 p = cam->projectionMatrix();

    GraphicsDevice& cpu = GraphicsDevice::current();
    for (bool intoTexture : {false, true}) {
        Vec2 uv = sampleAt(cpu.getGPUProjectionMatrix(p, intoTexture));
        EXPECT_NEAR(uv.x, seen.x, 1e-4f);
        EXPECT_NEAR(uv.y, seen.y, 1e-4f) << "bottom-up targets need no flip";
    }
    // The services take ownership of the new device. From here on the test asks current() again
    // instead of using `cpu`.
    engine.services().setGraphics(std::make_unique<TopDownDevice>());
    EXPECT_EQ(GraphicsDevice::current().getGPUProjectionMatrix(p, false), p) << "the screen is never flipped";
    Vec2 uv = sampleAt(GraphicsDevice::current().getGPUProjectionMatrix(p, true));
    EXPECT_NEAR(uv.x, seen.x, 1e-4f);
    // Flipping negates clip y, and -y * 0.5 + 0.5 equals 1 - (y * 0.5 + 0.5).
    EXPECT_NEAR(uv.y, 1 - seen.y, 1e-4f) << "a top-down target stores the row counted from its top";
}

TEST_F(RenderingObjects, TheCpuDeviceBlitsWithScalingAndReadsTheActiveTargetIntoATexture) {
    load([](Scene&) {});
    auto source = makeAsset<Texture2D>(2, 1);
    source->setPixel(0, 0, {255, 0, 0, 255});
    source->setPixel(1, 0, {0, 0, 255, 255});
    auto target = makeAsset<RenderTexture>(4, 2);
    EXPECT_FALSE(target->isCreated());
    // Going from 2 x 1 to 4 x 2, each source pixel fills two columns and both rows. The target
    // gets its memory in this call.
    GraphicsDevice::current().blit(*source, target.get());
    ASSERT_TRUE(target->isCreated());
    auto px = target->memoryPixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(px[static_cast<size_t>(y * 4 + x)],
                      (x < 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255}));

    auto copy = makeAsset<Texture2D>(3, 3);
    uint32_t revision = copy->revision();
    RenderTexture::setActive(target);
    copy->readPixels({1, 0, 2, 2}, 1, 1);  // columns 1-2 of the target to (1,1)
    // Cleared here, because the last check in this test reads the screen, which happens only with
    // no active target.
    RenderTexture::setActive(nullptr);
    copy->apply();
    EXPECT_GT(copy->revision(), revision);
    // Column 1 of the target is still red and column 2 is already blue, so the copied block shows
    // both colours.
    EXPECT_EQ(copy->getPixel(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(copy->getPixel(2, 2), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(copy->getPixel(0, 0), (Color32{0, 0, 0, 0})) << "outside the written area";

    // A cast to a reference throws if the device is of another type, so the test cannot go on with
    // a wrong one.
    auto& cpu = dynamic_cast<CpuGraphicsDevice&>(engine.services().graphics());
    cpu.screenPixels()[0] = {9, 8, 7, 255};
    auto fromScreen = makeAsset<Texture2D>(1, 1, TextureFormat::RGB24);
    fromScreen->readPixels({0, 0, 1, 1}, 0, 0);
    // RGB24 stores no alpha, and reading it back gives 255.
    EXPECT_EQ(fromScreen->getPixel(0, 0), (Color32{9, 8, 7, 255})) << "no active target reads the screen";
}

TEST(Textures, ImagesForCodecsHaveTheirRowsFromTheTop) {
    Texture2D t(1, 2, TextureFormat::RGB24);
    t.setPixel(0, 0, {255, 0, 0, 255});  // bottom
    t.setPixel(0, 1, {0, 0, 255, 255});  // top
    Image image = t.toImage();
    ASSERT_EQ(image.channels, 3);
    // The blue top row comes first, three bytes per pixel, although it is row 1 in the texture.
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
    // Starts at 0 x 0, so loadImage has to take the size from the picture. It also turns the rows
    // back, which makes the round trip exact.
    Texture2D back(0, 0);
    ASSERT_TRUE(back.loadImage(image));
    EXPECT_EQ(back.getPixels32(), t.getPixels32());
    // A 2 x 2 picture with four channels needs 16 bytes, and only 3 are given.
    EXPECT_FALSE(back.loadImage(Image{2, 2, 4, {1, 2, 3}})) << "a picture with missing pixels is refused";
}

}  // namespace
}  // namespace brindle
