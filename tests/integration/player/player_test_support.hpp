// One engine with a headless DesktopPlayer (160 x 120) shared by the tests of this executable, a
// fixture that builds each test's scene through a callback, and helpers to read the drawn frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "desktop/bindings/player/player.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace brindle::player::testing {

inline constexpr int kScreenWidth = 160;
inline constexpr int kScreenHeight = 120;

class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    DesktopPlayer& player() { return *player_; }
    // Replaces the scene with one built by `build`.
    void loadScene(const std::function<void(Scene&)>& build);
    void frames(int count);
    // The next frame, as drawn (RGB, top row first).
    gl::Image captureFrame();

  private:
    Engine* engine_ = nullptr;
    DesktopPlayer* player_ = nullptr;
};

// The pixel at (x, y) from the top-left.
Color32 pixelAt(const gl::Image& image, int x, int y);
::testing::AssertionResult colorNear(Color32 actual, Color32 expected, int tolerance = 3);

// A w x h quad in its object's z = 0 plane whose front faces -z (towards a camera on -z looking
// along +z), uv (0,0) at the bottom-left as that camera sees it.
std::shared_ptr<Mesh> quadFacingMinusZ(float width, float height);
std::shared_ptr<Texture2D> solidTexture(int width, int height, Color32 color);

}  // namespace brindle::player::testing
