/*
 * Walks the shell from its start scene through the chooser to a destination, in scenes built by
 * code and stepped by hand. The fixture installs a temporary data folder and a permission double,
 * then builds each scene by name when it is loaded. Tests load a scene, step frames so that its
 * components act, and read the effects from settings, the folder, the objects or the current
 * scene's name. The analytics tests add a facade to the chooser scene and collect what it hands to
 * a replaceable, static backend.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_text.hpp"
#include "shell/firebase_manager.hpp"
#include "shell/layouttools.hpp"
#include "shell/permission.hpp"
#include "shell/play_scene.hpp"
#include "shell/register_shell.hpp"
#include "shell/scene_controller.hpp"
#include "shell/splash.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Answers permission queries from a set the test controls and notes each request. A request does
// not grant anything, so a test has to insert the permission itself to play the user's consent.
class FakePermissions : public Permissions {
  public:
    std::set<std::string> granted;
    // A vector rather than a set, because the order of the requests is part of what is tested.
    std::vector<std::string> asked;
    bool hasPermission(std::string_view n) const override { return granted.contains(std::string(n)); }
    void requestPermission(std::string_view n) override { asked.emplace_back(n); }
};

// A start scene, a chooser and two destinations, built in code on a manual clock.
class ShellTest : public ::testing::Test {
  protected:
    Engine engine;
    // The process id and the test name keep tests that run in parallel out of each other's files.
    fs::path data =
        fs::temp_directory_path() / ("brindle-shell-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakePermissions* perms = nullptr;
    // Copied into the splash component when the scene is built, so a change has to come before the
    // load.
    std::string versionLabel = "1.0.0";

    void SetUp() override {
        // Creates missing parents as well, which parameterised tests need: their names contain a
        // slash and so span two folder levels.
        fs::create_directories(data);
        engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{data.string(), "", "", ""}));
        auto p = std::make_unique<FakePermissions>();
        // The services take ownership in the move below; perms stays usable as long as the engine
        // keeps this object installed.
        perms = p.get();
        engine.services().setPermissions(std::move(p));
        engine.scenes().setBuildList({"Splash", "menu", "Brindle", "ColorMe"});
        // "Brindle" and "ColorMe" get no objects. They are mere destinations, recognised by the
        // name of the current scene.
        engine.scenes().setBuilder([this](Scene& s) {
            if (s.name() == "Splash") buildSplash(s);
            if (s.name() == "menu") buildMenu(s);
            return true;
        });
    }
    void TearDown() override { fs::remove_all(data); }

    void buildSplash(Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<ui::Canvas>();
        GameObject& label = s.createObject("Version", &canvas.transform());
        auto& text = label.addComponent<ui::Text>();
        GameObject& go = s.createObject("splash");
        go.addComponent<permission>();
        auto& sp = go.addComponent<splash>();
        // The second entry is the label that is displayed and that the data reset compares with
        // the stored "Version".
        sp.versionText = {"Brindle", versionLabel};
        sp.VText = &text;
    }
    void buildMenu(Scene& s) {
        GameObject& menu = s.createObject("menu");
        auto& play = menu.addComponent<PlayScene>();
        GameObject& marker = s.createObject("marker");
        GameObject& loader = s.createObject("loader");
        GameObject& caution = s.createObject("caution");
        // Both start hidden. GameObject::find skips inactive objects, so a test that finds one
        // knows it has been switched on.
        loader.setActive(false);
        caution.setActive(false);
        // These two are the choices. Their names equal scene names in the build list, because
        // GenerateName takes the scene to load from the chosen object's name.
        s.createObject("Brindle");
        s.createObject("ColorMe");
        play._SelectBtn = &marker.transform();
        play._Loader = &loader;
        play._PanelCaution = &caution;
    }
    void frames(int n) {
        // An eighth of a second is exact in binary, so sums of frames carry no rounding error and
        // a limit such as two seconds is met on a predictable frame.
        for (int i = 0; i < n; ++i) engine.step(0.125);
    }
    SettingsStore& settings() { return engine.services().settings(); }
    // Looked up anew on each call, since every load of "menu" builds a fresh component and an old
    // reference would dangle.
    PlayScene& chooser() { return *GameObject::find("menu")->getComponent<PlayScene>(); }
};

TEST_F(ShellTest, TheStartSceneShowsTheLabelAndHandsOverToTheChooserAfterTwoSeconds) {
    ASSERT_TRUE(engine.scenes().loadNow("Splash"));
    EXPECT_EQ(GameObject::find("Canvas/Version")->getComponent<ui::Text>()->text(), "1.0.0");
    // The wait starts in the first frame (t = 0.125), so the chooser comes at t = 2.125.
    frames(16);
    EXPECT_EQ(engine.scenes().current().name(), "Splash");
    frames(1);
    EXPECT_EQ(engine.scenes().current().name(), "menu");
}

struct ResetCase {
    const char* name;
    const char* storedVersion;  // nullptr: no key
    bool expectReset;
};

// Runs one body over different stored versions; the start scene's label stays at "1.0.0"
// throughout.
class DataReset : public ShellTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(DataReset, AChangedOrMissingDataVersionWipesSettingsAndKeptColourings) {
    // With nullptr the key is not written at all, which keeps a first launch apart from a launch
    // with an empty stored label.
    if (GetParam().storedVersion) settings().setString("Version", GetParam().storedVersion);
    settings().setString("language", "korean");
    settings().setInt("dataCount", 4);
    fs::create_directories(data / "TexData" / "Gallery");
    // Stands for a kept colouring; its content is irrelevant because only its existence is
    // checked.
    std::ofstream(data / "TexData" / "Gallery" / "3_Cat_.jpg") << "x";
    // No frame follows, so the comparison and the wipe must be finished by the time the scene has
    // loaded.
    ASSERT_TRUE(engine.scenes().loadNow("Splash"));
    EXPECT_EQ(settings().getString("Version"), "1.0.0");
    if (GetParam().expectReset) {
        EXPECT_FALSE(settings().hasKey("language"));
        EXPECT_EQ(settings().getInt("dataCount"), 0);
        EXPECT_FALSE(fs::exists(data / "TexData"));
        // The single remaining entry is the new "Version", so it has to be written after the wipe
        // or the wipe would take it along.
        EXPECT_EQ(settings().entries().size(), 1u);
    } else {
        EXPECT_EQ(settings().getString("language"), "korean");
        EXPECT_TRUE(fs::exists(data / "TexData" / "Gallery" / "3_Cat_.jpg"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataReset,
                         ::testing::Values(ResetCase{"first_launch", nullptr, true},
                                           ResetCase{"same_label", "1.0.0", false},
                                           ResetCase{"changed_label", "0.9.0", true},
                                           ResetCase{"empty_label_stored", "", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ShellTest, OnlyPermissionsNotYetGrantedAreAskedForInOrder) {
    // Storage is granted in advance and must therefore be missing from the requests.
    perms->granted = {permission::kWriteStorage};
    ASSERT_TRUE(engine.scenes().loadNow("Splash"));
    frames(1);
    EXPECT_EQ(perms->asked, (std::vector<std::string>{permission::kCamera, permission::kMicrophone}));
    auto* p = permission::instance.get();
    ASSERT_TRUE(p);
    // Storage alone is not enough; the camera is still outstanding although it has been asked for.
    EXPECT_FALSE(p->GetAllRequiredPermission());
    perms->granted.insert(permission::kCamera);
    EXPECT_TRUE(p->GetAllRequiredPermission());  // the microphone is not required
}

TEST_F(ShellTest, TheCautionPanelShowsOnTheFirstVisitOnly) {
    ASSERT_TRUE(engine.scenes().loadNow("menu"));
    frames(1);
    EXPECT_TRUE(GameObject::find("caution"));
    // The visit leaves this mark behind, and its presence keeps the panel hidden on the next load.
    EXPECT_EQ(settings().getString("1stLog"), "Y");
    ASSERT_TRUE(engine.scenes().loadNow("menu"));
    frames(1);
    EXPECT_EQ(GameObject::find("caution"), nullptr);
    settings().deleteKey("1stLog");  // what quitting with the back key does
    ASSERT_TRUE(engine.scenes().loadNow("menu"));
    frames(1);
    EXPECT_TRUE(GameObject::find("caution"));
}

TEST_F(ShellTest, PressingPlayTwiceStartsOneLoadAndALaterChoiceOnlyMovesTheMarker) {
    ASSERT_TRUE(engine.scenes().loadNow("menu"));
    frames(1);
    // Taken after the chooser itself has loaded, so the comparison at the end counts just the
    // loads that pressing play causes.
    int loads = engine.scenes().loadCount();
    GameObject* colorMe = GameObject::find("ColorMe");
    chooser().GenerateName(colorMe);
    chooser().PlayeScene();
    chooser().PlayeScene();
    // The first press has fixed the destination. A later choice still moves the marker for
    // display, but the scene name and the stored "menu" value keep "ColorMe".
    chooser().GenerateName(GameObject::find("Brindle"));
    EXPECT_EQ(chooser()._SceneName, "ColorMe");
    EXPECT_EQ(chooser()._SelectBtn->parent(), &GameObject::find("Brindle")->transform());
    EXPECT_TRUE(GameObject::find("loader"));
    EXPECT_EQ(settings().getString("menu"), "ColorMe");
    // The scene changes during the next frame and not inside PlayeScene(), which is why the
    // chooser's objects could still be inspected above.
    frames(1);
    EXPECT_EQ(engine.scenes().current().name(), "ColorMe");
    EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
}

TEST_F(ShellTest, PlayWithoutAChoiceStartsTheDefaultScene) {
    ASSERT_TRUE(engine.scenes().loadNow("menu"));
    frames(1);
    // Nothing has been chosen, so the component falls back to its default and stores that name
    // just like an explicit choice.
    chooser().PlayeScene();
    frames(1);
    EXPECT_EQ(engine.scenes().current().name(), "Brindle");
    EXPECT_EQ(settings().getString("menu"), "Brindle");
}

TEST_F(ShellTest, GoingToTheNextSceneNeedsAName) {
    ASSERT_TRUE(engine.scenes().loadNow("menu"));
    auto& c = GameObject::find("menu")->addComponent<SceneController>();
    // Instance is set as soon as the component is added, before any frame runs.
    EXPECT_EQ(SceneController::Instance.get(), &c);
    // With no name set the call must do nothing, so the chooser is still current a frame later.
    c.GoToNextScene();
    frames(1);
    EXPECT_EQ(engine.scenes().current().name(), "menu");
    c._NextSceneName = "ColorMe";
    c.GoToNextScene();
    frames(1);
    EXPECT_EQ(engine.scenes().current().name(), "ColorMe");
}

TEST_F(ShellTest, LayoutToolsSizesTheGridFromItsRectangleOnce) {
    ASSERT_TRUE(engine.scenes().loadNow("menu"));
    GameObject& canvas = engine.scenes().current().createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    GameObject& g = engine.scenes().current().createObject("grid", &canvas.transform());
    auto& rt = g.addComponent<ui::RectTransform>();
    rt.setSizeDelta({400, 200});
    auto& grid = g.addComponent<ui::GridLayoutGroup>();
    auto& tools = g.addComponent<layouttools>();
    tools.scalex = 0.5f;
    tools.scaley = 0.25f;
    tools.spacingx = 0.1f;
    tools.spasingy = 0.05f;
    // Makes the height the base for all four factors. With a height of 200 the cell is 200 * 0.5 =
    // 100 by 200 * 0.25 = 50, and the spacing is 200 * 0.1 = 20 by 200 * 0.05 = 10; the width of
    // 400 is not used.
    tools.height = true;
    frames(1);
    EXPECT_EQ(grid.cellSize(), (Vec2{100, 50}));
    EXPECT_EQ(grid.spacing(), (Vec2{20, 10}));
    rt.setSizeDelta({800, 800});
    frames(1);
    // Measured again from a height of 800, the cell would be 400 by 200. The unchanged value shows
    // that the sizing happens once.
    EXPECT_EQ(grid.cellSize(), (Vec2{100, 50}));
}

// Adds the facade to the loaded chooser scene and collects every event the backend receives.
class AnalyticsTest : public ShellTest {
  protected:
    std::vector<AnalyticsEvent> sent;
    void SetUp() override {
        ShellTest::SetUp();
        // The backend is static and outlives the fixture while this lambda refers to it, so
        // TearDown has to clear it.
        FirebaseAnalyticModule::backend = [this](const AnalyticsEvent& e) { sent.push_back(e); };
        ASSERT_TRUE(engine.scenes().loadNow("menu"));
        facade = &GameObject::find("menu")->addComponent<FirebaseManager>();
    }
    void TearDown() override {
        FirebaseAnalyticModule::backend = nullptr;
        ShellTest::TearDown();
    }
    FirebaseManager* facade = nullptr;
};

TEST_F(AnalyticsTest, EventsAreNormalisedAndHandedOnOnlyOnceTheFacadeIsOn) {
    facade->analytics().AnalyticsSelectObjectARCardMode("Lion Card");
    // Events sent before InitializeFirebase() are dropped and not queued: the count below is
    // three, although four calls are made in all.
    EXPECT_TRUE(sent.empty());
    facade->InitializeFirebase();
    facade->analytics().AnalyticsSelectObjectARCardMode("Lion Card");
    facade->analytics().SelectedScreenLibraryMode();
    facade->analytics().SelectMenuPrivacyPolicy();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, "armode_card");
    EXPECT_EQ(sent[0].second, "lion_card");
    EXPECT_EQ(sent[1].first, "librarysc");
    EXPECT_EQ(sent[1].second, "ar_mode_scene");
    EXPECT_EQ(sent[2].kind, AnalyticsEvent::Kind::MenuChosen);
    // Spaces become underscores and ASCII capitals become small letters, while letters outside
    // ASCII such as the capital Ü pass unchanged.
    EXPECT_EQ(FirebaseAnalyticModule::normalise("Ünï Code X"), "Ünï_code_x");
}

TEST_F(AnalyticsTest, AFailingBackEndDoesNotReachTheCaller) {
    facade->InitializeFirebase();
    // Replaces the collecting backend with one that throws on each event, as an unreachable
    // service might. The facade has to absorb the exception, since a menu action must not fail
    // because of analytics.
    FirebaseAnalyticModule::backend = [](const AnalyticsEvent&) { throw std::runtime_error("offline"); };
    EXPECT_NO_THROW(facade->analytics().SelectMenuStore());
}

}  // namespace
}  // namespace brindle
