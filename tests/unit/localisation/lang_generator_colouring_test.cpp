/*
 * Checks how the colouring scene loads, applies and marks a language, using a real Engine over
 * temporary files, routed web replies and fake packs. SetUp installs the services and a builder,
 * and start() loads "ColorMe" through that builder and steps frames until the language load has
 * ended. Settings, stored packs and the fake's record counts must therefore be in place before the
 * load that is to read them. Results are read back through clip names, label text, the marker and
 * the settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/log.hpp"
#include "colouring_language_scene.hpp"
#include "fake_packs.hpp"
#include "platform/settings.hpp"
#include "platform/testing/routed_web_service.hpp"
#include "remote/signed_url_settings.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using testing::ColouringLanguageScene;
using testing::FakePacks;
using testing::RoutedWebService;

class LangGeneratorColouringTest : public ::testing::Test {
  protected:
    Engine engine;
    // web and packs point into services that the engine owns after SetUp, so they are usable only
    // while the engine lives.
    RoutedWebService* web = nullptr;
    FakePacks* packs = nullptr;
    ColouringLanguageScene colour;
    fs::path folder, data, app;
    LogSink previousSink;

    void SetUp() override {
        previousSink = setLogSink([](LogLevel, std::string_view) {});
        // The folder carries the test's name to keep tests apart, and is wiped first so that a
        // pack left by an earlier run cannot count as stored.
        folder =
            fs::path(::testing::TempDir()) /
            ("colour_lang_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        data = folder / "data";
        app = folder / "app";
        testing::writeLanguageFiles(app, ColouringLanguageScene::kModels);
        // Stored packs live under data and the shipped language files under app, so a test can
        // delete data and still have its texts.
        engine.services().setFiles(std::make_unique<FileSystem>(
            DataFolders{data.string(), (app / "StreamingAssets").string(), "", app.string()}));
        auto routed = std::make_unique<RoutedWebService>(engine);
        web = routed.get();
        engine.services().setWeb(std::move(routed));
        web->route("file://*", [](const WebRequest& r) {
            const auto text = FileSystem::readText(r.url.substr(7));
            return text ? RoutedWebService::ok(*text) : RoutedWebService::status(404, "");
        });
        auto fake = std::make_unique<FakePacks>();
        packs = fake.get();
        engine.services().setBundles(std::move(fake));
        setSignedUrlServiceAddress("http://sign.test/api");
        // These statics outlive each test's engine, so they are reset here to keep one test from
        // seeing another's state.
        GetTokenURL::GetURLRunning.clear();
        GetUVMeshFromMarker::startReady = false;
        engine.scenes().setBuildList({"ColorMe"});
        engine.scenes().setBuilder([this](Scene& s) {
            colour.build(s);
            return true;
        });
    }
    void TearDown() override {
        // The address and the log sink belong to the whole process, so both are put back for the
        // tests that follow.
        setSignedUrlServiceAddress("");
        setLogSink(previousSink);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    // Steps at most 600 frames, ten simulated seconds, so a load that never ends gives false
    // instead of hanging the run.
    bool settle() {
        for (int i = 0; i < 600 && !colour.settled(); ++i) engine.step(1.0 / 60);
        frames(2);  // the refreshed labels' reads
        return colour.settled();
    }
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    void start() {
        GetUVMeshFromMarker::startReady = false;  // still set by the last scene's load
        ASSERT_TRUE(engine.scenes().loadNow("ColorMe"));
        ASSERT_TRUE(settle());
    }
    // The content does not matter, since FakePacks checks only that the file exists and names the
    // pack after it: "arabic" is stored as "arabic_vo" and yields "arabic_vo title 0".
    void storePack(const std::string& language) {
        fs::create_directories(data / "Resources/audiostory/vo");
        ASSERT_TRUE(
            FileSystem::writeText((data / "Resources/audiostory/vo" / (language + "_vo")).string(), "pack"));
    }
};

// Model i takes the title of record i. With one record, model 0 gets "arabic_vo title 0" while
// models 1 and 2 keep their scene clips.
TEST_F(LangGeneratorColouringTest, ModelsTakeOnlyTheTitlesThePackHasAndTheLoadAlwaysEnds) {
    const struct {
        const char* name;
        bool stored;
        int records;
        std::set<int> untitled;
        std::vector<std::string> clips;
    } cases[] = {
        {"full pack", true, 3, {}, {"arabic_vo title 0", "arabic_vo title 1", "arabic_vo title 2"}},
        {"record without a title", true, 3, {1}, {"arabic_vo title 0", "scene clip 1", "arabic_vo title 2"}},
        {"short pack", true, 1, {}, {"arabic_vo title 0", "scene clip 1", "scene clip 2"}},
        {"no pack", false, 3, {}, {"scene clip 0", "scene clip 1", "scene clip 2"}},
    };
    for (const auto& c : cases) {
        // Without this the pack from an earlier row would still be found in the "no pack" row.
        fs::remove_all(data);
        if (c.stored) storePack("arabic");
        packs->records = c.records;
        packs->untitled = c.untitled;
        SettingsStore::current().setString("language", "arabic");
        start();
        for (int i = 0; i < ColouringLanguageScene::kModels; ++i)
            EXPECT_EQ(colour.clipName(i), c.clips[static_cast<size_t>(i)]) << c.name << ", model " << i;
        EXPECT_EQ(colour.label->text(), "arabic title") << c.name;
        EXPECT_FALSE(colour.lg->load->activeSelf()) << c.name;
        // FakePack names the object it creates after the pack, so finding none by that name shows
        // that the loaded copy is gone.
        EXPECT_FALSE(GameObject::find("arabic_vo")) << c.name << ": the pack's copy is destroyed";
    }
}

// The rows build on each other: the first moves the marker to "turki", and each later press must
// leave it there.
TEST_F(LangGeneratorColouringTest, LanguageButtonsMoveTheMarkerOnlyWhenTheyCan) {
    start();
    colour.lg->actiPopup();
    frames(1);
    const struct {
        const char* name;
        std::function<GameObject*()> pressed;
        bool busy;
        const char* marker;
    } cases[] = {
        {"another language", [&] { return &colour.button("turki"); }, false, "turki"},
        {"the button holding the marker", [&] { return &colour.button("turki"); }, false, "turki"},
        {"while the manager places the marker", [&] { return &colour.button("korean"); }, true, "turki"},
        {"not a language button", [&] { return GameObject::find("Buttons"); }, false, "turki"},
        {"nothing", [] { return static_cast<GameObject*>(nullptr); }, false, "turki"},
    };
    for (const auto& c : cases) {
        colour.lg->langbool = c.busy;
        GameObject* pressed = c.pressed();
        // The call goes through the English button in every row, so the outcome depends on the
        // object passed in and not on whose component receives it.
        colour.button("english").getComponent<buttonLangColoring>()->roundedFunction(pressed);
        colour.lg->langbool = false;
        EXPECT_EQ(colour.marker(), c.marker) << c.name;
        EXPECT_EQ(colour.markerButton()->name(), c.marker) << c.name;
        // Two children are the Face and the marker; a lost marker would leave one.
        EXPECT_EQ(colour.lg->roudedObj->parent()->childCount(), 2u) << c.name;
    }
}

// Changing the setting and calling GetButton leaves the marker on English; it is GetBtnLang that
// moves it to the stored language and hands that language to the menu.
TEST_F(LangGeneratorColouringTest, GetButtonLeavesThePresentButtonsAloneAndApplyingSetsNoStoryMark) {
    start();
    SettingsStore::current().setString("language", "hebrew");
    colour.lg->GetButton();
    EXPECT_EQ(colour.marker(), "english");
    colour.lg->GetBtnLang();
    EXPECT_EQ(colour.markerButton()->name(), "hebrew");
    EXPECT_EQ(ARColoringMenu::_ARColoringMenu->language, "hebrew");
    EXPECT_FALSE(colour.lg->langbool);

    LangGenerator::pilihan = 0;
    // Stored only after the first load, so the persian clips can come only from the apply below.
    storePack("persian");
    colour.lg->actiPopup();
    frames(1);
    colour.mark("persian");
    colour.lg->gantibahasa("");
    ASSERT_TRUE(settle());
    EXPECT_EQ(colour.clipName(1), "persian_vo title 1");
    EXPECT_EQ(SettingsStore::current().getString("language"), "persian");
    EXPECT_EQ(LangGenerator::pilihan, 0);
    EXPECT_FALSE(colour.lg->popup->activeSelf());
}

// A stored 0 becomes 1 both in the manager and in the settings, while 1 and 7 pass through
// unchanged.
TEST_F(LangGeneratorColouringTest, EachLoadTakesStartsFromTheSettingsWhenItIsSet) {
    const struct {
        int stored;
        int taken;
    } cases[] = {{0, 1}, {1, 1}, {7, 7}};
    for (const auto& c : cases) {
        SettingsStore::current().setInt("starts", c.stored);
        start();
        EXPECT_EQ(colour.lg->starts, c.taken) << c.stored;
        EXPECT_EQ(SettingsStore::current().getInt("starts"), c.taken) << c.stored;
    }
}

}  // namespace
}  // namespace brindle
