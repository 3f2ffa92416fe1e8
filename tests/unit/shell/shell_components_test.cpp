// The back key's exit hint, the camera orientation follower, the version label and the settings
// wipe, loaded from scene files through the registry as the scenes carry them, on a manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/builtin_classes.hpp"
#include "platform/camera_region_capture.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/scene_file.hpp"
#include "platform/ui_text.hpp"
#include "shell/apps_version.hpp"
#include "shell/device_orientation.hpp"
#include "shell/exit_menu.hpp"
#include "shell/player_pref_module.hpp"
#include "shell/register_shell.hpp"

namespace brindle {
namespace {

using Json = nlohmann::json;

// Satisfies the scene loader's need for an asset source while providing no bytes, so the scenes
// here must get by without asset files.
struct NoFiles : AssetSource {
    std::optional<std::vector<uint8_t>> readBytes(const std::string&) override { return std::nullopt; }
    std::string describe() const override { return "no files"; }
};

// An engine whose one scene is the given objects, loaded as a scene file.
class ShellScene : public ::testing::Test {
  protected:
    Engine engine;
    ClassRegistry classes;
    AssetDatabase assets;
    NoFiles source;

    // Registers the classes first, because the loader turns each "type" string in the scene into a
    // component through the registry. A test calls this once, after preparing the settings, screen
    // or device values its components read.
    void load(Json objects) {
        registerBuiltinClasses(classes);
        registerShellClasses(classes);
        classes.add<CameraRegionCapture>("CameraRegionCapture");  // the tracking binding's, on the desktop
        engine.scenes().setBuildList({"Brindle"});
        // The objects are captured by copy, so the builder keeps its own description of the scene
        // after load() has returned.
        engine.scenes().setBuilder([this, objects](Scene& s) {
            const auto loaded =
                SceneFileLoader(classes, assets, source).loadScene(s, {{"objects", objects}}, "t.json");
            EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().message);
            // Passing the loader's verdict on makes loadNow fail as well, so a broken scene
            // description stops load() after its message has been printed.
            return loaded.ok();
        });
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
    }
    template <class C>
    C& component(const char* path) {
        // The path must name an object that GameObject::find can reach and that carries a C, since
        // the result is dereferenced.
        GameObject* found = GameObject::find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found->getComponent<C>();
    }
};

constexpr double kFrame = 1.0 / 60.0;

// Loads the exit menu with its hint and plays timed presses of the back key against it, one fixed
// frame at a time.
class ExitHint : public ShellScene {
  protected:
    void loadHint(bool stereo) {
        load(Json::array(
            {{{"name", "ExitHint"}, {"active", false}},
             {{"name", "exitMenu"},
              {"components",
               {{{"type", "exitMenu"}, {"fields", {{"textureExit", "ExitHint"}, {"_VRMode", stereo}}}}}}}}));
        // The key is planted so that the tests can see whether quitting removes it.
        engine.services().settings().setString(exitMenu::FIRST_LOG_KEY, "1");
    }
    // The hint spends much of its time inactive, and the true argument lets the search find it
    // then too.
    GameObject& hint() { return *engine.scenes().current().findByPath("ExitHint", true); }
    // Runs `seconds` of frames (fewer if the application quits), pressing back at each given
    // time; calls `each` with the time after every frame.
    void play(double seconds, const std::vector<double>& presses,
              const std::function<void(double)>& each = {}) {
        // Time restarts at zero with each call, so press times are relative to the start of this
        // play and not to the start of the test.
        for (int frame = 0; frame * kFrame < seconds && !engine.quitRequested(); ++frame) {
            for (double at : presses)
                if (frame == static_cast<int>(at / kFrame + 0.5)) {
                    // Down and up are both queued before the step, so one frame sees a complete
                    // press and the key is not held into the next.
                    engine.input().keyDown(std::string(kBackKey));
                    engine.input().keyUp(std::string(kBackKey));
                }
            engine.step(kFrame);
            if (each) each((frame + 1) * kFrame);
        }
    }
};

// One row of the timing table: when back is pressed, whether the stereo view is on, and whether
// the application must have quit by the end.
struct ExitCase {
    const char* name;
    std::vector<double> presses;
    bool stereo;
    bool quits;
};

class ExitTiming : public ExitHint, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTiming, OnePressShowsTheHintForOneSecondAndASecondInTimeQuits) {
    const ExitCase& c = GetParam();
    loadHint(c.stereo);
    // The menu publishes itself through Current while the scene loads; no frame has run yet.
    EXPECT_EQ(exitMenu::Current.get(), &component<exitMenu>("exitMenu"));
    bool seen = false;
    play(2.5, c.presses, [&](double t) {
        // Remembers whether the hint was open after any frame, because by the end of the run it
        // has closed again.
        seen = seen || hint().activeSelf();
        // The hint closes one second after the first press.
        if (t > 1.2 && !engine.quitRequested()) {
            EXPECT_FALSE(hint().activeSelf()) << "at " << t << " s";
        }
    });
    EXPECT_EQ(engine.quitRequested(), c.quits);
    // In the stereo view the back key shows no hint, and a second press does not quit either.
    EXPECT_EQ(seen, !c.stereo);
    // Quitting with the back key shows the chooser's caution panel again next time.
    EXPECT_EQ(engine.services().settings().hasKey(exitMenu::FIRST_LOG_KEY), !c.quits);
}

// The gap between the presses decides: 0.75 s quits, while 0.1 s is too short to count as a
// deliberate second press. The stereo row repeats the timing that quits to show that the view
// alone prevents it.
INSTANTIATE_TEST_SUITE_P(BackPresses, ExitTiming,
                         ::testing::Values(ExitCase{"OnePress", {0.1}, false, false},
                                           ExitCase{"SecondAfterThreeQuarters", {0.1, 0.85}, false, true},
                                           ExitCase{"SecondAfterATenth", {0.1, 0.2}, false, false},
                                           ExitCase{"StereoView", {0.1, 0.85}, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ExitHint, TheCancelButtonClosesTheHintAndAPressAfterItOpensItAgain) {
    loadHint(false);
    // Stops at about 0.2 s, while the hint opened by the press at 0.1 s is still showing.
    play(0.2, {0.1});
    ASSERT_TRUE(hint().activeSelf());
    exitMenu& menu = component<exitMenu>("exitMenu");
    menu.ExitApp();
    EXPECT_FALSE(hint().activeSelf());
    EXPECT_FALSE(menu.openExitMenu);
    // The press count has to go back to zero along with the hint; otherwise the next press could
    // be taken for the second one.
    EXPECT_EQ(menu.countExit, 0);
    // This press comes about 0.6 s after the first, still inside that hint's one second, so it is
    // the cancel and not elapsed time that makes it count as a first press.
    play(0.6, {0.5});  // the next press opens the hint anew rather than quitting
    EXPECT_TRUE(hint().activeSelf());
    EXPECT_FALSE(engine.quitRequested());
}

// Puts a camera capture and the orientation follower on one object and turns the screen under
// them.
class OrientationFollower : public ShellScene {
  protected:
    void loadCamera(bool frontCamera) {
        // Set before loading so that the follower starts from a known orientation.
        engine.screen().orientation = ScreenOrientation::Portrait;
        load(
            Json::array({{{"name", "ARCamera"},
                          {"components",
                           {{{"type", "CameraRegionCapture"}},
                            {{"type", "DeviceOrientation"}, {"fields", {{"FrontCamera", frontCamera}}}}}}}}));
    }
    CameraRegionCapture& capture() { return component<CameraRegionCapture>("ARCamera"); }
    // The step after the change gives the follower the frame it needs to notice the new
    // orientation.
    void turn(ScreenOrientation orientation) {
        engine.screen().orientation = orientation;
        engine.step(kFrame);
    }
    // Hands over what a rebuild asked for, as the backend does; says whether one was asked.
    bool completeRebuild() {
        // Read before the texture is provided, because providing it settles the request and the
        // answer would be lost.
        const bool pending = capture().rebuildPending();
        if (pending) capture().provideTexture(nullptr, capture().orientation());
        // The extra frame gives the follower a chance to ask again, so a second call reveals a
        // rebuild that is requested repeatedly.
        engine.step(kFrame);
        return pending;
    }
};

TEST_F(OrientationFollower, TheBackCameraFollowsTheScreenAndRebuildsOncePerTurn) {
    loadCamera(false);
    // A rebuild is requested only when there is a background material to rebuild; the test without
    // one below covers the other side.
    capture().setBackgroundMaterial(std::make_shared<Material>());
    engine.step(kFrame);
    EXPECT_EQ(capture().orientation(), (CameraOrientation{true, true, true}));
    // Settles the rebuild caused by the initial orientation, so that each row below accounts for
    // its own turn alone.
    EXPECT_TRUE(completeRebuild());
    EXPECT_FALSE(completeRebuild());
    const struct {
        ScreenOrientation to;
        CameraOrientation wanted;
    } turns[] = {
        {ScreenOrientation::LandscapeLeft, {false, true, false}},
        {ScreenOrientation::Portrait, {true, true, true}},
        {ScreenOrientation::LandscapeRight, {true, false, false}},
        {ScreenOrientation::PortraitUpsideDown, {false, false, true}},
    };
    for (const auto& t : turns) {
        turn(t.to);
        EXPECT_EQ(capture().orientation(), t.wanted) << static_cast<int>(t.to);
        EXPECT_TRUE(completeRebuild()) << static_cast<int>(t.to);
        EXPECT_FALSE(completeRebuild()) << "rebuilt twice for " << static_cast<int>(t.to);
    }
}

TEST_F(OrientationFollower, TheFrontCameraChangesNothing) {
    loadCamera(true);
    // The material is present, so a missing rebuild can only come from the front camera setting.
    capture().setBackgroundMaterial(std::make_shared<Material>());
    const CameraOrientation before = capture().orientation();
    for (ScreenOrientation o : {ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight}) {
        turn(o);
        EXPECT_EQ(capture().orientation(), before);
        EXPECT_FALSE(capture().rebuildPending());
    }
}

TEST_F(OrientationFollower, WithoutABackgroundMaterialTheSettingsFollowAndNothingIsRebuilt) {
    loadCamera(false);
    capture().setBackgroundMaterial(nullptr);
    turn(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(capture().orientation(), (CameraOrientation{true, false, false}));
    // The orientation has changed by now, which with a material would have left a rebuild pending.
    EXPECT_FALSE(capture().rebuildPending());
}

TEST_F(ShellScene, TheVersionLabelIsShownAtStartAndRebuiltFromVersionsLevelAndDate) {
    std::tm day{};
    // std::tm counts years from 1900 and months from 0, so 11 is December. An isdst of -1 lets
    // mktime work out daylight saving, and noon keeps the local date well away from midnight.
    day.tm_year = 2026 - 1900;
    day.tm_mon = 11;
    day.tm_mday = 17;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    const auto noon = std::chrono::system_clock::from_time_t(std::mktime(&day));
    engine.services().device().now = [noon] { return noon; };
    engine.services().device().applicationVersion = "1.4";
    load(Json::array({{{"name", "Label"}, {"components", {{{"type", "Text"}}}}},
                      {{"name", "Version"},
                       {"components",
                        {{{"type", "AppsVersion"},
                          {"fields",
                           {{"_Staging", "II"},
                            {"_VersionQuillangAPI", 3},
                            {"_VersionGetFileAPI", 2},
                            {"_VersionText", "v.shown"},
                            {"_UIText", "Label"}}}}}}}}));
    engine.step(kFrame);
    const ui::Text& label = component<ui::Text>("Label");
    // At start the label takes the stored _VersionText as it is; composing a new text waits for
    // SetVersion().
    EXPECT_EQ(label.text(), "v.shown");
    component<AppsVersion>("Version").SetVersion();
    // Put together from the application version 1.4, two dots, the API numbers 3 and 2, the level
    // II and the date as day, month, year: 17122026.
    EXPECT_EQ(label.text(), "v.1.4..3.2.II_17122026");
    EXPECT_EQ(engine.services().settings().getString(AppsVersion::VERSION_KEY), "v.1.4..3.2.II_17122026");
}

TEST_F(ShellScene, TheSettingsWipeDeletesEveryEntry) {
    // One string and one integer are stored first, so an empty store afterwards shows that the
    // wipe covers both kinds.
    SettingsStore& settings = engine.services().settings();
    settings.setString("language", "korean");
    settings.setInt("dataCount", 4);
    load(Json::array({{{"name", "Wipe"}, {"components", {{{"type", "PlayerPrefModule"}}}}}}));
    component<PlayerPrefModule>("Wipe").DeleteAllPlayPref();
    EXPECT_TRUE(settings.entries().empty());
}

}  // namespace
}  // namespace brindle
