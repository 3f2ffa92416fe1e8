// The small scene behaviours on a scene built in code on a manual clock: the moments they act at
// (activation, the first frame, every frame), the click forwarding of a button on a 3D object, the
// placement by screen points, the orthographic size rule and the pinch of a colouring model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/scene.hpp"
#include "platform/transform.hpp"
#include "shell/back_card_menu.hpp"
#include "shell/model_pinch.hpp"
#include "shell/object_switches.hpp"
#include "shell/screen_placement.hpp"
#include "shell/world_custom_button.hpp"
#include "touch_scene.hpp"

namespace brindle {
namespace {

// Takes scene loading, input and single frames from the touch fixture and adds waiting by seconds.
class SmallBehaviours : public testing::TouchScene {
  protected:
    // Converts seconds to frames at 60 per second; the added half rounds to the nearest count, so
    // 1.5 s is 90 frames and 0.6 s is 36.
    void wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }
};

TEST_F(SmallBehaviours, OnActiveSwitchesOffTwoSecondsAfterTheLastActivation) {
    GameObject* hint = nullptr;
    build = [&](Scene& s) {
        hint = &s.createObject("Hint");
        hint->addComponent<OnActive>();
    };
    load();
    wait(1.5);
    // Off and on again without a frame in between must still restart the two seconds.
    hint->setActive(false);
    hint->setActive(true);
    wait(1.5);
    EXPECT_TRUE(hint->activeSelf()) << "3 s after the first activation, 1.5 s after the last";
    // Brings the time since the last activation to 2.1 s, just past the limit.
    wait(0.6);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(SmallBehaviours, CloseOtherHidesItsObjectsEachTimeItsObjectIsShown) {
    GameObject *panel = nullptr, *a = nullptr, *b = nullptr;
    build = [&](Scene& s) {
        a = &s.createObject("A");
        b = &s.createObject("B");
        panel = &s.createObject("Panel");
        // Hidden before the component is added, so loading the scene does not count as a first
        // showing and A stays active.
        panel->setActive(false);
        // The empty entry sits between the two objects, so B is hidden only if the loop skips the
        // null and carries on.
        panel->addComponent<closeOther>().gm = {a, nullptr, b};
    };
    load();
    EXPECT_TRUE(a->activeSelf());
    // The second round shows that the hiding belongs to each activation and not just to the first.
    for (int round = 0; round < 2; ++round) {
        a->setActive(true);
        b->setActive(true);
        panel->setActive(true);
        EXPECT_FALSE(a->activeSelf());
        EXPECT_FALSE(b->activeSelf());
        panel->setActive(false);
    }
}

TEST_F(SmallBehaviours, SetActiveToggleOnAnActiveObjectFirstKeepsItThenHidesIt) {
    SetActiveModule* toggle = nullptr;
    build = [&](Scene& s) { toggle = &s.createObject("Toggle").addComponent<SetActiveModule>(); };
    load();
    // The first call leaves an active object active, so the toggle's own state does not start out
    // matching the object's.
    const std::vector<bool> after{true, false};
    for (bool expected : after) {
        toggle->SetActiveToggle();
        EXPECT_EQ(toggle->gameObject().activeSelf(), expected);
    }
}

TEST_F(SmallBehaviours, BackGalleryShowsThePlayerViewAndHidesTheListAndTheFourthElement) {
    backGallery* back = nullptr;
    std::vector<GameObject*> menu;
    build = [&](Scene& s) {
        back = &s.createObject("Back").addComponent<backGallery>();
        for (int i = 0; i < 4; ++i) {
            menu.push_back(&s.createObject("M" + std::to_string(i)));
            // The elements start as on, off, on, off. After ViewPlayer() the first two have
            // swapped, the third is untouched and the fourth is off.
            menu.back()->setActive(i % 2 == 0);
            back->galleryMenu.push_back(menu.back());
        }
    };
    load();
    back->ViewPlayer();
    const std::vector<bool> shown{false, true, true, false};
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(menu[i]->activeSelf(), shown[i]) << i;
}

TEST_F(SmallBehaviours, TheOrthographicSizeIsFiveTimesTheWorldHeightScaleEveryFrame) {
    Camera* camera = nullptr;
    Transform* holder = nullptr;
    build = [&](Scene& s) {
        holder = &s.createObject("Holder").transform();
        GameObject& object = s.createObject("Camera", holder);
        camera = &object.addComponent<Camera>();
        object.addComponent<SetAutoOrthographicSize>();
        object.transform().setLocalScale({1, 1.5f, 1});
        // A component without a camera beside it must get through its frames without failing.
        s.createObject("NoCamera").addComponent<SetAutoOrthographicSize>();
    };
    load();
    holder->setLocalScale({4, 2, 1});
    frame();
    // The world height scale is the holder's 2 times the camera's own 1.5, which gives 3 * 5 = 15.
    // The holder's x scale of 4 must have no influence.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 15.0f);
    holder->setLocalScale({1, 0.5f, 1});
    frame();
    // The same rule after a change while running: 0.5 * 1.5 * 5 = 3.75.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3.75f);
}

// The three placements, each checked by where its camera sees the placed object.
TEST_F(SmallBehaviours, PlacementsPutTheirObjectWhereTheCameraSeesTheirScreenPoint) {
    Camera* camera = nullptr;
    Transform *placed3D = nullptr, *placed = nullptr, *following = nullptr;
    // The x and y of margin are fractions of the screen's width and height, and z is the distance
    // from the camera. The x and y of marginHeight are both fractions of the height.
    const Vec3 margin{0.5f, 0.25f, 8}, marginHeight{0.1f, 0.2f, 0};
    build = [&](Scene& s) {
        camera = &s.createObject("Camera").addComponent<Camera>();
        // pos3D places its object at a depth of 2000, so the far plane is moved out beyond it.
        camera->setFarClipPlane(5000);
        auto& p3 = s.createObject("Pos3D").addComponent<pos3D>();
        p3.mycam = camera;
        placed3D = &p3.transform();
        auto& p = s.createObject("Position").addComponent<Position>();
        p.margin = margin;
        p.marginHeight = marginHeight;
        p.mycam = camera;
        placed = &p.transform();
        auto& f = s.createObject("PosTest").addComponent<PosTest>();
        f.margin = margin;
        f.marginHeight = marginHeight;
        f.cam = camera;
        following = &f.transform();
    };
    load();
    frame();
    // These must equal the fixture's screen size, because the expected points are worked out from
    // them.
    const float w = 1280, h = 720;
    struct Case {
        const char* what;
        Transform* object;
        Vec3 screen;
    };
    // In pixels the expected points are about (528.8, 432) for pos3D, (356, 324) for Position and
    // (712, 324) for PosTest. Position and PosTest share their margins, so the halved x is the
    // whole difference between them.
    const std::vector<Case> cases{
        {"pos3D", placed3D, {(w - 0.309f * h) * 0.5f, 0.6f * h, 2000}},
        {"Position halves x", placed, {(0.5f * w + 0.1f * h) * 0.5f, 0.25f * h + 0.2f * h, 8}},
        {"PosTest does not", following, {0.5f * w + 0.1f * h, 0.25f * h + 0.2f * h, 8}},
    };
    for (const Case& c : cases) {
        // Projecting the world position back to the screen checks the placement without repeating
        // its arithmetic; z is the distance from the camera.
        const Vec3 seen = camera->worldToScreenPoint(c.object->position());
        EXPECT_NEAR(seen.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(seen.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(seen.z, c.screen.z, 0.05f) << c.what;
    }
    engine.screen().width = 1000;  // PosTest follows the screen every frame; Position stays
    const Vec3 before = placed->position();
    frame();
    // With the new width the point is 500 + 72 = 572.
    EXPECT_NEAR(camera->worldToScreenPoint(following->position()).x, 0.5f * 1000 + 0.1f * h, 0.05f);
    EXPECT_EQ(placed->position(), before);
}

TEST_F(SmallBehaviours, AWorldButtonForwardsAPressReleasedOverItOnly) {
    int clicks = 0;
    build = [&](Scene& s) {
        GameObject& cam = s.createObject("Camera");
        // The test passes no camera to the button, so the tag is what marks this one as the
        // scene's main camera.
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        GameObject& box = s.createObject("Box");
        box.transform().setLocalPosition({0, 0, 5});
        box.addComponent<BoxCollider>();
        box.addComponent<WorldCustomButton>().ButtonEvent.addListener([&] { ++clicks; });
    };
    load();
    // The box lies straight ahead of the camera, so the centre of the 1280 x 720 screen is over it
    // and a point near the corner is not.
    const Vec2 over{640, 360}, off{100, 100};
    struct Case {
        const char* what;
        Vec2 down, up;
        int clicks;
    };
    // Both ends of the touch must be over the box. The two sliding rows each break one of the
    // conditions on its own.
    const std::vector<Case> cases{{"down and up over it", over, over, 1},
                                  {"slid off before the release", over, off, 0},
                                  {"slid onto it", off, over, 0},
                                  {"beside it", off, off, 0}};
    for (const Case& c : cases) {
        clicks = 0;
        engine.input().touchDown(0, c.down);
        // Press, move and release each get a frame of their own, so the button sees them as
        // separate stages.
        frame();
        engine.input().touchMove(0, c.up);
        frame();
        engine.input().touchUp(0, c.up);
        frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(SmallBehaviours, APinchScalesTheModelAQuarterPerHundredPixelsWithinHalfToTwo) {
    Rottttt* pinch = nullptr;
    Transform* model = nullptr;
    build = [&](Scene& s) {
        model = &s.createObject("Model").transform();
        // Differs from 1 so that the reset on loading can be seen.
        model->setLocalScale({1.3f, 1.3f, 1.3f});
        model->setLocalEulerAngles({0, 30, 0});
        GameObject& holder = s.createObject("Holder");
        holder.setTag(Rottttt::RESET_TAG);
        pinch = &holder.addComponent<Rottttt>();
        pinch->objRotate = model;
    };
    load();
    EXPECT_EQ(model->localScale(), (Vec3{1, 1, 1})) << "a holder tagged for it shows the model reset";
    struct Case {
        float start, from, to, scale;
    };
    // A gap growing from 200 to 300 pixels adds 0.25. The last two rows would reach 1.9 + 0.5 =
    // 2.4 and 0.6 - 0.5 = 0.1, and are held at 2 and 0.5.
    const std::vector<Case> cases{
        {1, 200, 300, 1.25f}, {1, 300, 200, 0.75f}, {1.9f, 200, 400, 2}, {0.6f, 400, 200, 0.5f}};
    for (const Case& c : cases) {
        model->setLocalScale({c.start, c.start, c.start});
        // The fingers lie at equal distances from x = 400, so the gap between them is exactly the
        // row's value.
        engine.input().touchDown(0, {400 - c.from / 2, 300});
        engine.input().touchDown(1, {400 + c.from / 2, 300});
        frame();
        engine.input().touchMove(0, {400 - c.to / 2, 300});
        engine.input().touchMove(1, {400 + c.to / 2, 300});
        frame();
        // Lifting both fingers ends the pinch, so the next row measures from its own starting gap.
        engine.input().touchUp(0, {400 - c.to / 2, 300});
        engine.input().touchUp(1, {400 + c.to / 2, 300});
        frame();
        EXPECT_NEAR(model->localScale().y, c.scale, 1e-4) << c.from << " -> " << c.to;
    }
}

TEST_F(SmallBehaviours, CheckchildLogsTheTaggedObjectsBelowItInactiveOnesIncluded) {
    std::vector<std::string> lines;
    build = [&](Scene& s) {
        GameObject& root = s.createObject("Root");
        // The root carries the tag itself but is missing from the expected lines, because the
        // search covers what lies below it.
        root.setTag(checkchild::LOGGED_TAG);
        GameObject& a = s.createObject("TaggedA", &root.transform());
        a.setTag(checkchild::LOGGED_TAG);
        GameObject& hidden = s.createObject("Hidden", &root.transform());
        hidden.setActive(false);
        // Tagged and active itself, but under an inactive parent, so a search limited to active
        // objects would miss it.
        s.createObject("TaggedB", &hidden.transform()).setTag(checkchild::LOGGED_TAG);
        s.createObject("Plain", &root.transform());
        root.addComponent<checkchild>();
    };
    const LogSink previous = setLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    load();
    // Put back before the test ends, since the temporary sink writes to a local vector.
    setLogSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"TaggedA", "TaggedB"}));
}

// The button is 0.1 H wide and 0.2 H high at the top-left corner (H = 720: 72 x 144 pixels);
// inputs count from the bottom-left, so its rows are y 576 to 720.
TEST_F(SmallBehaviours, BackCardMenuLoadsTheSceneChooserFromItsCornerButtonOnly) {
    engine.scenes().setBuildList({"T", "menu"});
    std::vector<std::string> built;
    engine.scenes().setBuilder([&](Scene& s) {
        // The last name recorded tells which scene was built most recently.
        built.push_back(s.name());
        if (s.name() == "T") s.createObject("Back").addComponent<backCardMenu>();
        return true;
    });
    ASSERT_TRUE(engine.scenes().loadNow("T"));
    frame();
    struct Case {
        Vec2 tap;
        bool loads;
    };
    // The first tap is right of the button (80 > 72), the second below it (570 < 576) and the
    // third inside. The hit comes last because it replaces the scene that holds the button.
    for (const Case& c : {Case{{80, 700}, false}, Case{{30, 570}, false}, Case{{70, 580}, true}}) {
        engine.input().touchDown(0, c.tap);
        frame();
        engine.input().touchUp(0, c.tap);
        frame();
        // The extra frame leaves time for a scene load requested on the release to take place.
        frame();
        EXPECT_EQ(built.back(), c.loads ? "menu" : "T") << c.tap.x << ", " << c.tap.y;
    }
}

}  // namespace
}  // namespace brindle
