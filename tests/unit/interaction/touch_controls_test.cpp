// control3D, controlAR and controlColoring on a scene built in code: the turning area and its
// excluded strips, one-finger drags and two-finger pinches at their rates and bounds, the keys, and
// the resets on activation.
#include <gtest/gtest.h>

#include <vector>

#include "ar_cards/main_control.hpp"
#include "colouring/coloring_menu.hpp"
#include "interaction/control_3d.hpp"
#include "interaction/control_ar.hpp"
#include "interaction/control_coloring.hpp"
#include "touch_scene.hpp"

namespace brindle {
namespace {

using testing::TouchScene;
using testing::yawOf;

constexpr float kW = testing::kScreenWidth, kH = testing::kScreenHeight;
// The right-hand strip starts at W - 0.342 H; the bottom strip at 0.845 H from the top edge,
// that is 0.155 H from the bottom.
constexpr float kStripX = kW - 0.342f * kH;
constexpr float kStripY = kH - 0.845f * kH;

// The pivot and the model are separate root objects: drags are read from the pivot's yaw, and
// zooming from the model's own scale. As in the other fixtures here, the pointers are set while
// the scene is built and are null before load().
class Control3DTest : public TouchScene {
  protected:
    control3D* control = nullptr;
    Transform* pivot = nullptr;

    void SetUp() override {
        build = [this](Scene& s) {
            pivot = &s.createObject("Pivot").transform();
            s.createObject("Camera", pivot);
            GameObject& model = s.createObject("Model");
            control = &model.addComponent<control3D>();
            control->parentCamera = pivot;
        };
        load();
    }
    Vec3 scale() const { return control->transform().localScale(); }
};

// Touches count y up from the bottom edge, while the area's rectangle counts it down from the top.
// The height of 0.845 H therefore matches touches above kStripY. Both borders belong to the
// strips: a touch exactly on kStripX or kStripY is outside.
TEST_F(Control3DTest, TheTurningAreaLeavesOutTheRightAndBottomStrips) {
    struct Case {
        Vec2 touch;  // pixels from the bottom-left
        bool inside;
    };
    const std::vector<Case> cases{
        {{10, kH - 10}, true},                 // top-left corner
        {{kStripX - 0.5f, 300}, true},         // just left of the side column
        {{kStripX, 300}, false},               // the side column's first pixel
        {{kW - 1, 300}, false},                // deep in it
        {{400, kStripY + 0.5f}, true},         // just above the bottom bar
        {{400, kStripY}, false},               // its top line
        {{400, 1}, false},                     // the bottom edge
        {{kStripX + 10, kStripY - 10}, false}  // the corner both strips share
    };
    for (const Case& c : cases) {
        EXPECT_EQ(control->IsTouchInside(c.touch), c.inside) << c.touch.x << ", " << c.touch.y;
        EXPECT_EQ(control->turningArea(), (Rect{0, 0, kStripX, 0.845f * kH}));
    }
}

// The yaw is minus the horizontal distance in pixels, so a drag to the right turns the pivot the
// negative way. In the two strip cases the finger stays within the strip for the whole drag.
TEST_F(Control3DTest, OneFingerDragsTurnThePivotOneDegreePerPixelInsideTheAreaOnly) {
    struct Case {
        const char* what;
        Vec2 from, to;
        float yaw;
    };
    const std::vector<Case> cases{
        {"100 px to the right", {300, 400}, {400, 400}, -100},
        {"60 px to the left", {500, 400}, {440, 400}, 60},
        {"straight up", {300, 200}, {300, 500}, 0},
        {"inside the right-hand strip", {kStripX + 5, 400}, {kStripX + 150, 400}, 0},
        {"inside the bottom strip", {300, kStripY - 5}, {450, kStripY - 5}, 0},
    };
    for (const Case& c : cases) {
        // The pivot keeps its angle between drags, so without this the cases would add up.
        pivot->setLocalEulerAngles({0, 0, 0});
        drag(c.from, c.to);
        EXPECT_NEAR(yawOf(*pivot), c.yaw, 1e-3) << c.what;
        EXPECT_NEAR(yawOf(control->transform()), 0, 1e-6) << c.what << ": only the pivot turns";
    }
}

// The position outside is not remembered. The last one inside is x = 300, so coming back at 350
// counts as a move of 50 and turns the pivot by -50 degrees in one step.
TEST_F(Control3DTest, AFingerComingBackIntoTheAreaTurnsByTheWholeDistanceFromItsLastPositionInside) {
    input().touchDown(0, {300, 400});
    frame();
    // This move goes nowhere but gives the drag its starting position.
    input().touchMove(0, {300, 400});
    frame();
    input().touchMove(0, {kStripX + 50, 400});  // out into the side column: skipped
    frame();
    EXPECT_NEAR(yawOf(*pivot), 0, 1e-3);
    input().touchMove(0, {350, 400});  // back inside without lifting
    frame();
    EXPECT_NEAR(yawOf(*pivot), -50, 1e-3);
}

// Half a unit per 100 pixels, added to the starting scale and then clamped: 1.8 with 200 more
// pixels would be 2.8 and stops at 2, while 0.7 with 300 fewer would be -0.8 and stops at 0.5.
TEST_F(Control3DTest, PinchesZoomHalfAUnitPerHundredPixelsWithinHalfToTwo) {
    struct Case {
        float start, from, to, scale;
    };
    const std::vector<Case> cases{
        {1.0f, 200, 300, 1.5f},  // spread 100 px
        {1.0f, 300, 200, 0.5f},  // close 100 px
        {1.8f, 200, 400, 2.0f},  // would pass 2
        {0.7f, 400, 100, 0.5f},  // would pass 0.5
        {1.0f, 200, 200, 1.0f},  // fingers held apart
    };
    for (const Case& c : cases) {
        control->transform().setLocalScale({c.start, c.start, c.start});
        pinch(c.from, c.to);
        EXPECT_NEAR(scale().x, c.scale, 1e-4) << c.start << ": " << c.from << " -> " << c.to;
        EXPECT_EQ(scale().x, scale().z);
    }
}

TEST_F(Control3DTest, LiftingOneFingerOfAPinchStartsAFreshDragFromTheOtherFinger) {
    // Both fingers go down before the first frame, so the gesture is a pinch from the start and no
    // single-finger drag comes before it.
    input().touchDown(0, {300, 400});
    input().touchDown(1, {500, 400});
    frame();
    input().touchMove(1, {520, 400});
    frame();
    input().touchUp(1, {520, 400});
    frame();
    input().touchMove(0, {300, 400});  // the remaining finger's first step arms the drag there
    frame();
    input().touchMove(0, {330, 400});
    frame();
    // Only the 30 pixels after the arming step count; neither the pinch nor the lifted finger's
    // position adds to the turn.
    EXPECT_NEAR(yawOf(*pivot), -30, 1e-3);
}

// In a frame the scale is clamped first and W then takes off 0.1. From 0.5 the first frame ends at
// 0.4; the next lifts it to 0.5 and drops it to 0.4 again, so it never sinks further. D turns the
// pivot by -10 degrees a frame, which makes -20 after two.
TEST_F(Control3DTest, KeysActAfterTheClampSoAHeldWStaysBelowTheBoundAtEachFrameEnd) {
    control->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    input().keyDown("w");
    input().keyDown("d");
    frame();
    EXPECT_NEAR(scale().x, 0.4f, 1e-5);
    frame();
    EXPECT_NEAR(scale().x, 0.4f, 1e-5);
    EXPECT_NEAR(yawOf(*pivot), -20, 1e-3);
    input().keyUp("w");
    input().keyUp("d");
    // With no key held the clamp has the last word, and the scale is back at 0.5.
    frame();
    EXPECT_NEAR(scale().x, 0.5f, 1e-5);
}

TEST_F(Control3DTest, BecomingActiveShowsTheModelUnscaledAndUnturnedButThePivotKeepsItsAngle) {
    control->transform().setLocalScale({1.7f, 1.7f, 1.7f});
    control->transform().setLocalEulerAngles({0, 40, 0});
    pivot->setLocalEulerAngles({0, 30, 0});
    // Switching off and on again is what sets off the reset; the new scale and angles above don't
    // cause it by themselves.
    control->gameObject().setActive(false);
    control->gameObject().setActive(true);
    EXPECT_EQ(scale(), (Vec3{1, 1, 1}));
    EXPECT_NEAR(yawOf(control->transform()), 0, 1e-4);
    EXPECT_NEAR(yawOf(*pivot), 30, 1e-3);
}

// Two characters share one holder, as a test of per-element work; the third stands alone.
class ControlArTest : public TouchScene {
  protected:
    controlAR* control = nullptr;
    Transform* shared = nullptr;
    Transform* alone = nullptr;

    void SetUp() override {
        build = [this](Scene& s) {
            GameObject& hub = s.createObject("MainControl");
            auto& mc = hub.addComponent<MainControl>();
            shared = &s.createObject("Shared").transform();
            alone = &s.createObject("Alone").transform();
            // The control works through this list, so a holder with two models in it is handled
            // twice.
            mc.object3dList = {&s.createObject("A", shared).transform(),
                               &s.createObject("B", shared).transform(),
                               &s.createObject("C", alone).transform()};
            control = &s.createObject("ModelTouch").addComponent<controlAR>();
            control->MC = &mc;
        };
        load();
    }
};

// A drag of 40 pixels is worth -40 degrees for each model's parent. The lone holder gets it once,
// the shared one twice, for A and for B, making -80.
TEST_F(ControlArTest, ADragTurnsEveryModelsParentOncePerModel) {
    drag({300, 400}, {340, 400});
    EXPECT_NEAR(yawOf(*alone), -40, 1e-3);
    EXPECT_NEAR(yawOf(*shared), -80, 1e-3);
}

TEST_F(ControlArTest, PinchesZoomAQuarterPerHundredPixelsPerAxisWithinHalfToThree) {
    struct Case {
        Vec3 start;
        float from, to;
        Vec3 alone;
    };
    // The change is 0.25 per 100 pixels, added to each axis and clamped there. In the third row,
    // 200 pixels add 0.5: 2.9 stops at 3 while 1 and 0.6 reach 1.5 and 1.1, so an uneven scale
    // doesn't keep its proportions at a bound.
    const std::vector<Case> cases{
        {{1, 1, 1}, 200, 300, {1.25f, 1.25f, 1.25f}},
        {{1, 1, 1}, 300, 200, {0.75f, 0.75f, 0.75f}},
        {{2.9f, 1, 0.6f}, 200, 400, {3, 1.5f, 1.1f}},  // each axis held at 3 on its own
        {{0.6f, 2, 1}, 400, 200, {0.5f, 1.5f, 0.5f}},  // and at 0.5
    };
    for (const Case& c : cases) {
        alone->setLocalScale(c.start);
        shared->setLocalScale({1, 1, 1});
        pinch(c.from, c.to);
        EXPECT_NEAR(alone->localScale().x, c.alone.x, 1e-4);
        EXPECT_NEAR(alone->localScale().y, c.alone.y, 1e-4);
        EXPECT_NEAR(alone->localScale().z, c.alone.z, 1e-4);
    }
    // The last row's pinch has changed the shared holder, so it is put back to 1. The 100 pixels
    // then add 0.25 for each of its two models, giving 1.5.
    shared->setLocalScale({1, 1, 1});
    pinch(200, 300);
    EXPECT_NEAR(shared->localScale().x, 1.5f, 1e-4) << "a shared parent zooms once per model";
}

// Two holders with one model each, where only the models are in the menu's list. The tests look at
// both levels because drags turn the models while pinches scale their holders.
class ControlColoringTest : public TouchScene {
  protected:
    controlColoring* control = nullptr;
    // Parallel lists: holders[i] is the parent of models[i].
    std::vector<Transform*> holders, models;

    void SetUp() override {
        build = [this](Scene& s) {
            GameObject& menuObject = s.createObject("menuControl");
            auto& menu = menuObject.addComponent<ColoringMenu>();
            for (const char* name : {"P0", "P1"}) {
                holders.push_back(&s.createObject(name).transform());
                models.push_back(&s.createObject("Model", holders.back()).transform());
                menu.Object3dList.push_back(models.back());
            }
            // A scale and an angle away from the defaults give the reset on activation something
            // to undo.
            models[1]->setLocalScale({2, 2, 2});
            models[1]->setLocalEulerAngles({0, 45, 0});
            control = &s.createObject("ModelTouch").addComponent<controlColoring>();
            control->MC = &menu;
        };
        load();
    }
};

TEST_F(ControlColoringTest, BecomingActiveResetsTheModelsButNotTheirParents) {
    // The holder gets a scale of its own to show that the reset stops at the models.
    holders[1]->setLocalScale({1.5f, 1.5f, 1.5f});
    control->gameObject().setActive(false);
    control->gameObject().setActive(true);
    EXPECT_EQ(models[1]->localScale(), (Vec3{1, 1, 1}));
    EXPECT_NEAR(yawOf(*models[1]), 0, 1e-4);
    EXPECT_EQ(holders[1]->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
}

TEST_F(ControlColoringTest, ADragTurnsTheModelsThemselves) {
    drag({300, 400}, {370, 400});
    // The second model was built with a yaw of 45, so -70 is right for it only because loading the
    // scene has already reset that angle.
    for (Transform* m : models) EXPECT_NEAR(yawOf(*m), -70, 1e-3);
    for (Transform* h : holders) EXPECT_NEAR(yawOf(*h), 0, 1e-4);
}

// The first parent's scale decides for both: half a unit per 100 pixels is added to it and the sum
// is held between 0.3 and 3. So 2.8 with 200 more pixels would be 3.8 and stops at 3, and 0.4 with
// 100 fewer would be -0.1 and stops at 0.3. The clamp also works when the fingers don't move, as
// the last two rows show.
TEST_F(ControlColoringTest, PinchesZoomTheParentsWithinPointThreeToThreeByTheFirstParent) {
    struct Case {
        float first, from, to, expected;
    };
    const std::vector<Case> cases{
        {1.0f, 200, 300, 1.5f}, {2.8f, 200, 400, 3.0f}, {0.4f, 300, 200, 0.3f},
        {3.5f, 200, 200, 3.0f},  // outside at the start: the next frame sets the nearer bound
        {0.1f, 200, 200, 0.3f},
    };
    for (const Case& c : cases) {
        // Both parents start alike, so one expected value serves for the two of them.
        holders[0]->setLocalScale({c.first, c.first, c.first});
        holders[1]->setLocalScale({c.first, c.first, c.first});
        pinch(c.from, c.to);
        for (Transform* h : holders) EXPECT_NEAR(h->localScale().x, c.expected, 1e-4) << c.first;
    }
}

}  // namespace
}  // namespace brindle
