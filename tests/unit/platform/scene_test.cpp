/*
 * Runs the engine frame by frame through the EngineTest fixture and compares what scene loading,
 * interface passes and touch input leave behind. A test makes a request or feeds raw input, steps
 * with frames(), and then reads the state a component would see. Requests and input take effect at
 * frame borders, so the frames() calls between two checks are part of what is tested.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace brindle::testing {
namespace {

struct Counter : Component {
    static inline int classWide = 0;  // lives for the whole run
};

TEST_F(EngineTest, LoadingASceneReplacesEveryObjectAtTheEndOfTheFrameAndKeepsClassWideFields) {
    // A loaded scene gets one object with a Probe labelled by the scene's name, so log entries
    // such as main.update and other.awake show which scene they came from.
    build = [](Scene& s) { s.createObject(s.name() + "-obj").addComponent<Probe>(s.name()); };
    engine.scenes().loadNow("main");
    Ref<GameObject> first = GameObject::find("main-obj");
    ASSERT_TRUE(first);
    Counter::classWide = 5;
    // Drops what loading main has logged, so the list compared below begins with main.start.
    takeLog();
    SceneManager::loadScene("other");
    EXPECT_EQ(scene().name(), "main");  // not before the frame ends
    frames(1);
    EXPECT_EQ(scene().name(), "other");
    EXPECT_EQ(scene().buildIndex(), 1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(GameObject::find("other-obj"));
    EXPECT_EQ(Counter::classWide, 5);
    auto log = takeLog();
    // The old scene unloads before the new one wakes.
    std::vector<std::string> expected = {"main.start",     "main.update", "main.onDisable",
                                         "main.onDestroy", "other.awake", "other.onEnable"};
    EXPECT_EQ(log, expected);
}

TEST_F(EngineTest, ScenesLoadByBuildPositionAndTheLastRequestOfAFrameWins) {
    SceneManager::loadScene(1);
    SceneManager::loadScene("main");
    // Position 1 is other. The request for main in between is overruled by this one.
    SceneManager::loadScene(1);
    frames(1);
    EXPECT_EQ(scene().name(), "other");
    EXPECT_EQ(engine.scenes().loadCount(), 2);  // the fixture's load and this one
}

TEST_F(EngineTest, AnUnknownSceneLeavesTheCurrentOneInPlace) {
    scene().createObject("keep");
    SceneManager::loadScene("nowhere");
    frames(1);
    EXPECT_EQ(scene().name(), "main");
    EXPECT_TRUE(GameObject::find("keep"));
}

struct Clicker : Component {
    int clicks = 0;
    Rect rect{10, 10, 100, 50};
    std::vector<Gui::EventType> passes;

  protected:
    void onGUI() override {
        // onGUI runs once per pass, and the event type recorded here tells the passes apart.
        passes.push_back(Gui::currentEvent().type);
        if (Gui::button(rect, "Play")) ++clicks;
    }
};

TEST_F(EngineTest, InterfacePassesRunLayoutThenOnePerEventThenRepaint) {
    engine.screen().height = 720;
    auto& c = scene().createObject("c").addComponent<Clicker>();
    frames(1);
    c.passes.clear();
    // Input is bottom-left, the interface top-left: y = 720 - 30 lands inside the button.
    engine.input().touchDown(0, {50, 690});
    frames(1);
    // The release is at (55, 32) in interface coordinates, still inside the button, which spans x
    // 10 to 110 and y 10 to 60.
    engine.input().touchUp(0, {55, 688});
    frames(1);
    using T = Gui::EventType;
    EXPECT_EQ(c.passes,
              (std::vector<T>{T::Layout, T::MouseDown, T::Repaint, T::Layout, T::MouseUp, T::Repaint}));
    EXPECT_EQ(c.clicks, 1);
    // onGUI ran three times in the last frame, yet the button is in the draw list once.
    ASSERT_EQ(engine.gui().drawList().size(), 1u);
    EXPECT_EQ(engine.gui().drawList()[0].text, "Play");
}

TEST_F(EngineTest, AButtonPressThatIsReleasedOutsideIsNoClick) {
    engine.screen().height = 720;
    auto& c = scene().createObject("c").addComponent<Clicker>();
    frames(1);
    engine.input().touchDown(0, {50, 690});
    frames(1);
    // Lands at (500, 620) in interface coordinates, far outside the button.
    engine.input().touchUp(0, {500, 100});
    frames(1);
    EXPECT_EQ(c.clicks, 0);
    // A quick tap within one frame still clicks: the release shows in the next frame.
    engine.input().touchDown(0, {50, 690});
    engine.input().touchUp(0, {50, 690});
    frames(2);
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(EngineTest, TouchesReportTheirPhasesAndMovementPerFrame) {
    engine.input().touchDown(0, {10, 10});
    frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    engine.input().touchMove(0, {15, 30});
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vec2{5, 20}));
    engine.input().touchUp(0, {15, 30});
    // No key release follows, so getKey stays true in the frame after, while backKeyDown holds for
    // the first frame alone.
    engine.input().keyDown("escape");
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::getKey("escape"));
    frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::getKey("escape"));
}

}  // namespace
}  // namespace brindle::testing
