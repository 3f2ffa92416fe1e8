/*
 * Creates one engine and one headless player on first use and lends them to the fixture's tests,
 * so the OpenGL context is set up once per process. A test changes the scene by storing a
 * callback, which the registered builder runs when the scene "test" is loaded. Frames are stepped
 * by hand at 1/60 s, and a screen capture is requested before a step and collected after it. SetUp
 * must succeed first, because the other fixture methods go through the pointers it fills.
 */
#include "player_test_support.hpp"

#include <cstdlib>

#include "platform/mesh.hpp"
#include "platform/texture.hpp"

namespace brindle::player::testing {

namespace {

struct SharedPlayer {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<DesktopPlayer> player;
    // Starts as a no-op because calling an empty std::function would throw.
    std::function<void(Scene&)> build = [](Scene&) {};
};

SharedPlayer* shared() {
    // Kept until the process ends on purpose: unloading Mesa at teardown leaves a few of its own
    // allocations behind, which the leak checker of sanitizer builds would blame on us.
    static SharedPlayer* const instance = [] {
        auto* made = new SharedPlayer;
        made->engine = std::make_unique<Engine>();
        made->engine->scenes().setBuildList({"test"});
        // Registered once, but `build` is looked up through the pointer at each call, so assigning
        // a new callback is enough to change what the next load creates.
        made->engine->scenes().setBuilder([made](Scene& scene) {
            made->build(scene);
            return true;
        });
        auto created = DesktopPlayer::create(
            *made->engine,
            {.window = gl::WindowMode::Headless, .width = kScreenWidth, .height = kScreenHeight});
        if (created)
            made->player = std::move(created).value();
        else
            ADD_FAILURE() << created.error().message;
        return made;
    }();
    return instance;
}

}  // namespace

void PlayerTest::SetUp() {
    SharedPlayer* s = shared();
    ASSERT_NE(s->player, nullptr) << "no headless OpenGL 3.3 context on this machine";
    engine_ = s->engine.get();
    player_ = s->player.get();
}

void PlayerTest::TearDown() {
    // Loading an empty scene also replaces the stored callback, whose captures may refer to locals
    // of the finished test. The pointer is still null when SetUp stopped at its assertion.
    if (engine_) loadScene([](Scene&) {});
}

void PlayerTest::loadScene(const std::function<void(Scene&)>& build) {
    shared()->build = build;
    ASSERT_TRUE(engine_->scenes().loadNow("test"));
}

void PlayerTest::frames(int count) {
    for (int i = 0; i < count; ++i) engine_->step(1.0 / 60);
}

gl::Image PlayerTest::captureFrame() {
    player_->requestScreenCapture();
    frames(1);
    std::optional<gl::Image> image = player_->takeScreenCapture();
    EXPECT_TRUE(image.has_value());
    return image.value_or(gl::Image{});
}

Color32 pixelAt(const gl::Image& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2], 255};
}

::testing::AssertionResult colorNear(Color32 actual, Color32 expected, int tolerance) {
    // The bound is inclusive and alpha is not compared: at tolerance 3, a red of 217 matches 220
    // but 216 does not.
    auto near = [tolerance](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
           << ") is not within " << tolerance << " of (" << int{expected.r} << ", " << int{expected.g} << ", "
           << int{expected.b} << ")";
}

std::shared_ptr<Mesh> quadFacingMinusZ(float width, float height) {
    const float x = width / 2, y = height / 2;
    auto mesh = makeAsset<Mesh>();
    mesh->setPositions({{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}});
    mesh->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->setUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // (b - a) x (c - a) points along -z: outwards, towards the camera.
    mesh->setIndices({0, 2, 1, 0, 3, 2});
    return mesh;
}

std::shared_ptr<Texture2D> solidTexture(int width, int height, Color32 color) {
    auto texture = makeAsset<Texture2D>(width, height);
    texture->setPixels32(std::vector<Color32>(static_cast<size_t>(width * height), color));
    texture->apply();
    return texture;
}

}  // namespace brindle::player::testing
