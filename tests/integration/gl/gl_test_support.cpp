/*
 * Gives the GL tests one shared headless window, context, device and renderer, along with helpers
 * that build small resources and compare pixels. The harness is made on first use and kept for all
 * later tests. The fixture's mesh, texture and renderTarget record what they create, and TearDown
 * destroys it, so tests do not fill the shared device. The free functions build quads, views and
 * draw items and need no device.
 */
#include "gl_test_support.hpp"

#include "base/log.hpp"

namespace brindle::gl::testing {

namespace {

// The order is fixed: the context is created from the window, and OpenGL needs a context before
// the device can make its calls. The first failure is logged and gives null, and what was built so
// far is released with the harness.
std::unique_ptr<GlHarness> makeHarness() {
    auto made = std::make_unique<GlHarness>();
    Result<std::unique_ptr<GlWindow>> window = GlWindow::open({.title = "brindle gl tests",
                                                               .width = kScreenWidth,
                                                               .height = kScreenHeight,
                                                               .mode = WindowMode::Headless});
    if (!window) {
        logError(window.error().message);
        return nullptr;
    }
    made->window = std::move(window).value();
    Result<std::unique_ptr<GlContext>> context = GlContext::create(*made->window);
    if (!context) {
        logError(context.error().message);
        return nullptr;
    }
    made->context = std::move(context).value();
    Result<std::unique_ptr<GpuDevice>> device = GpuDevice::create();
    if (!device) {
        logError(device.error().message);
        return nullptr;
    }
    made->device = std::move(device).value();
    made->renderer = std::make_unique<Renderer>(*made->device);
    return made;
}

}  // namespace

// The static is set once, so a failed start is remembered as null and later tests fail at once
// instead of trying to open a window again.
GlHarness* glHarness() {
    // Kept until the process ends on purpose: unloading Mesa's driver at teardown leaves a few of
    // its own allocations behind, which the leak checker of sanitizer builds would blame on us.
    static GlHarness* const harness = makeHarness().release();
    return harness;
}

void GlTest::SetUp() {
    harness_ = glHarness();
    ASSERT_NE(harness_, nullptr) << "no headless OpenGL 3.3 context on this machine";
}

void GlTest::TearDown() {
    // GoogleTest calls TearDown even when SetUp failed fatally, and without a harness there is no
    // device to call.
    if (harness_ == nullptr) return;
    // Some tests have already destroyed handles on these lists, so this relies on the device
    // ignoring stale ones.
    for (MeshHandle handle : meshes_) device().destroyMesh(handle);
    for (TextureHandle handle : textures_) device().destroyTexture(handle);
    for (RenderTargetHandle handle : targets_) device().destroyRenderTarget(handle);
}

MeshHandle GlTest::mesh(const MeshData& data) {
    Result<MeshHandle> made = device().createMesh(data);
    EXPECT_TRUE(made.ok()) << (made ? "" : made.error().message);
    // A failure is recorded without ending the test, and the caller gets an empty handle that is
    // not put on the list.
    if (!made) return {};
    meshes_.push_back(made.value());
    return made.value();
}

TextureHandle GlTest::texture(int width, int height, const std::function<Color32(int x, int y)>& pixel,
                              TextureFilter filter) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(width * height * 4));
    // Rows are written from y = 0 up, four bytes per texel, so a 4 by 4 picture takes 64 bytes.
    // The first row is the bottom one, matching how readTexture counts y.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color32 c = pixel(x, y);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Result<TextureHandle> made =
        device().createTexture({.width = width, .height = height, .filter = filter, .pixels = bytes});
    EXPECT_TRUE(made.ok()) << (made ? "" : made.error().message);
    if (!made) return {};
    textures_.push_back(made.value());
    return made.value();
}

RenderTargetHandle GlTest::renderTarget(int width, int height, bool depth) {
    Result<RenderTargetHandle> made =
        device().createRenderTarget({.width = width, .height = height, .depth = depth});
    EXPECT_TRUE(made.ok()) << (made ? "" : made.error().message);
    if (!made) return {};
    targets_.push_back(made.value());
    return made.value();
}

FrameDescription GlTest::screenFrame() const {
    return {.screenWidth = kScreenWidth, .screenHeight = kScreenHeight};
}

MeshData quadMesh(float width, float height) {
    const float x = width / 2, y = height / 2;
    // Corners run counter-clockwise seen from +z, which makes that the front face, and uv (0, 0)
    // is the lower left. Changing the index order would turn the quad round for the culling tests.
    return {.positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}},
            .normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
            .uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
            .indices = {0, 1, 2, 0, 2, 3}};
}

// Builds a view that looks down its own -z. From (0, 0, 5) towards the origin, forward is (0, 0,
// -1), side is (1, 0, 0), and the origin lands at z = -5. The up vector must not be parallel to
// the viewing direction, or the cross product is zero and side has no direction.
Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 forward = (target - eye).normalized();
    const Vec3 side = Vec3::cross(forward, up).normalized();
    const Vec3 upward = Vec3::cross(side, forward);
    Mat4 view = Mat4::identity();
    view.setRow(0, {side.x, side.y, side.z, -Vec3::dot(side, eye)});
    view.setRow(1, {upward.x, upward.y, upward.z, -Vec3::dot(upward, eye)});
    view.setRow(2, {-forward.x, -forward.y, -forward.z, Vec3::dot(forward, eye)});
    return view;
}

DrawItem texturedItem(MeshHandle mesh, TextureHandle texture, const Mat4& model, std::string shader) {
    return {.mesh = mesh,
            .shader = std::move(shader),
            .properties = {.textures = {{"_MainTex", texture}}},
            .model = model};
}

Color32 pixelOf(const Image& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    // Missing channels are filled in: a one-channel value of 7 becomes (7, 7, 7, 255).
    return {p[0], image.channels > 1 ? p[1] : p[0], image.channels > 2 ? p[2] : p[0],
            image.channels > 3 ? p[3] : uint8_t{255}};
}

::testing::AssertionResult colorNear(Color32 actual, Color32 expected, int tolerance) {
    auto near = [tolerance](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) <= tolerance; };
    // Alpha is not compared, so the alpha of an expected colour has no effect. The tolerance is
    // inclusive: 127 against 128 passes at 1 and fails at 0.
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "colour (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
           << ") is not within " << tolerance << " of (" << int{expected.r} << ", " << int{expected.g} << ", "
           << int{expected.b} << ")";
}

}  // namespace brindle::gl::testing
