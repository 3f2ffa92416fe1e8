// Presses on 3D colliders reach the hit object's PointerPressHandlers.
#include "desktop/bindings/player/pointer_press.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "player_test_support.hpp"

namespace brindle::player::testing {
namespace {

// Keeps a count rather than a flag, so a press delivered twice fails the test as well as one that
// never arrives.
class PressCounter : public Component, public PointerPressHandler {
  public:
    int presses = 0;
    void onPointerPress(const RaycastHit&) override { ++presses; }
};

struct PressCase {
    Vec2 at;
    int expected;
};

class PointerPresses : public PlayerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PointerPresses, aPressReachesTheObjectUnderThePointerOnly) {
    loadScene([](Scene& scene) {
        GameObject& camera = scene.createObject("Main Camera");
        camera.setTag(kMainCameraTag);
        camera.transform().setPosition({0, 0, -5});
        camera.addComponent<Camera>();
        GameObject& box = scene.createObject("Box");
        box.addComponent<BoxCollider>();
        box.addComponent<PressCounter>();
    });
    // A frame is stepped after the touch goes down and again after it lifts, so the two are not
    // folded into the same frame.
    engine().input().touchDown(0, GetParam().at);
    frames(1);
    engine().input().touchUp(0, GetParam().at);
    frames(1);
    EXPECT_EQ(GameObject::find("Box")->getComponent<PressCounter>()->presses, GetParam().expected);
}

// The box is straight ahead of the camera, so the screen's centre (80, 60) hits it. (5, 5) misses
// near a corner, and (150, 60) misses at the same height, far to one side.
INSTANTIATE_TEST_SUITE_P(Points, PointerPresses,
                         ::testing::Values(PressCase{{80, 60}, 1}, PressCase{{5, 5}, 0},
                                           PressCase{{150, 60}, 0}));

}  // namespace
}  // namespace brindle::player::testing
