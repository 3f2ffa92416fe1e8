/*
 * Drives the AR scene's language manager through loading, marking, applying, closing and
 * resetting, and checks the texts, voice clips, marker and requests that result. SetUp puts file,
 * web, pack and text-shaping services into a real Engine, and each load of "Brindle" runs the
 * scene builder followed by the test's own extra step. Most changes go through switchTo(), which
 * opens the popup, marks a button, applies it and waits for the load to end. Because loads run
 * over frames, settings and packs must be ready before they start, and results are read after
 * settling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "ar_cards/clip_holders.hpp"
#include "base/log.hpp"
#include "fake_packs.hpp"
#include "language_scene.hpp"
#include "localisation/character_texts.hpp"
#include "platform/bundles.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/settings.hpp"
#include "platform/testing/routed_web_service.hpp"
#include "remote/signed_url_settings.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using testing::FakePacks;
using testing::RoutedWebService;

// Shapes by putting the text between angle brackets, so a test sees what was shaped.
class MarkingShaper final : public RtlShaper {
  public:
    std::string shape(std::string_view text, RtlDigits, bool) override {
        return "<" + std::string(text) + ">";
    }
    // Marks text just as shape() does and ignores the width, so expectations hold whichever of the
    // two calls a label uses.
    std::string shapeWrapped(std::string_view text, float, const ui::TextStyle&, RtlDigits, bool) override {
        return "<" + std::string(text) + ">";
    }
};

class LangGeneratorTest : public ::testing::Test {
  protected:
    Engine engine;
    RoutedWebService* web = nullptr;
    FakePacks* packs = nullptr;
    testing::LanguageScene ar;
    fs::path folder, data, app;
    std::vector<std::string> logLines;
    LogSink previousSink;
    // Runs after the standard objects are built on each load, and does nothing by default, so the
    // builder can call it without a check.
    std::function<void(Scene&)> extra = [](Scene&) {};

    void SetUp() override {
        // Keeps each log line so that a test can look for a message; a test that loads several
        // times clears the list between loads.
        previousSink = setLogSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        folder = fs::path(::testing::TempDir()) /
                 ("lang_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        data = folder / "data";
        app = folder / "app";
        testing::writeLanguageFiles(app, testing::LanguageScene::kCharacters);
        engine.services().setFiles(std::make_unique<FileSystem>(
            DataFolders{data.string(), (app / "StreamingAssets").string(), "", app.string()}));
        auto routed = std::make_unique<RoutedWebService>(engine);
        // The raw pointer is taken before ownership moves to the engine, because the unique_ptr is
        // empty afterwards.
        web = routed.get();
        engine.services().setWeb(std::move(routed));
        web->route("file://*", [](const WebRequest& r) {
            const auto text = FileSystem::readText(r.url.substr(7));
            return text ? RoutedWebService::ok(*text) : RoutedWebService::status(404, "");
        });
        auto fake = std::make_unique<FakePacks>();
        packs = fake.get();
        engine.services().setBundles(std::move(fake));
        engine.services().setRtl(std::make_unique<MarkingShaper>());
        setSignedUrlServiceAddress("http://sign.test/api");
        GetTokenURL::GetURLRunning.clear();
        // Static state would otherwise carry over from the previous test, and a ready flag still
        // set could make a new load look finished.
        MenuAR::startReady = false;
        MenuAR::current = nullptr;
        LangGenerator::pilihan = 0;
        engine.scenes().setBuildList({"Brindle"});
        engine.scenes().setBuilder([this](Scene& s) {
            ar.build(s);
            extra(s);
            return true;
        });
    }
    void TearDown() override {
        setSignedUrlServiceAddress("");
        setLogSink(previousSink);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    bool settle() {
        // The limit of 600 frames turns a stuck load into a false result. The two further frames
        // run in either case.
        for (int i = 0; i < 600 && !ar.settled(); ++i) engine.step(1.0 / 60);
        frames(2);  // the refreshed labels' reads
        return ar.settled();
    }
    void start() {
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
        ASSERT_TRUE(settle());
    }
    void storePack(const std::string& language) {
        fs::create_directories(data / "Resources/audiostory/vo");
        ASSERT_TRUE(
            FileSystem::writeText((data / "Resources/audiostory/vo" / (language + "_vo")).string(), "pack"));
    }
    // The frame after opening lets the popup's activation take effect before a button is pressed.
    void openPopup() {
        ar.lg->actiPopup();
        frames(1);
    }
    // Takes the same path as a user and returns only when the new language is in place. The
    // language must name one of the scene's buttons.
    void switchTo(const std::string& language) {
        openPopup();
        ar.mark(language);
        ar.lg->gantibahasa("");
        ASSERT_TRUE(settle()) << language;
    }
    // Counts POST requests over the engine's whole life, leaving out other methods, so tests
    // compare the number before and after a step.
    int urlRequests() const {
        return static_cast<int>(
            std::count_if(web->requests().begin(), web->requests().end(),
                          [](const WebRequest& r) { return r.method == WebMethod::Post; }));
    }
    std::string clipName(int i) {
        auto clip = ar.mc->spokenName(i)->clip();
        return clip ? clip->name() : "";
    }
};

// Removal is a single pass: "<<b>b>" loses its inner marker and the remaining "<b>" stays.
// Matching is exact, so "<B>" and "<b >" are kept, and a line feed vanishes without leaving a
// space.
TEST(DisplayName, BoldMarkersAndLineFeedsAreRemovedAndNothingElse) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"<b>name</b>\n", "name"},
                 {"<b>Fire\nfighter</b>", "Firefighter"},
                 {"a<b>b</b>c<b>", "abc"},
                 {"<B>x</B>", "<B>x</B>"},
                 {"\n\n", ""},
                 {"<i>x</i> <b >y", "<i>x</i> <b >y"},
                 {"<<b>b>", "<b>"}};
    for (const auto& c : cases) EXPECT_EQ(displayName(c.stored), c.shown) << c.stored;
}

// In the second row arabic is marked while english is applied; closing moves the marker back to
// english. The first and last rows apply the language already in use, which must start no load.
TEST_F(LangGeneratorTest, AppliedLanguageOnlyClosesThePopupAndClosingPutsTheMarkerBack) {
    start();
    const struct {
        const char* applied;  // before the popup opens
        const char* marked;   // pressed in the popup
        bool apply;           // apply (else close)
    } cases[] = {{"english", "english", true},
                 {"english", "arabic", false},
                 {"arabic", "hebrew", false},
                 {"arabic", "arabic", true}};
    for (const auto& c : cases) {
        if (ar.mc->language != c.applied) switchTo(c.applied);
        // Taken after switchTo, whose own requests must not count.
        const int urls = urlRequests();
        openPopup();
        ar.mark(c.marked);
        EXPECT_EQ(ar.marker(), c.marked);
        if (c.apply)
            ar.lg->gantibahasa("");
        else
            ar.lg->closed();
        // A fixed wait, not settle(), gives an unwanted load time to start and show itself in the
        // checks below.
        frames(30);
        EXPECT_EQ(urlRequests(), urls) << c.applied << " / " << c.marked;
        EXPECT_FALSE(ar.lg->popup->activeSelf());
        EXPECT_FALSE(ar.lg->load->activeSelf());
        EXPECT_TRUE(MenuAR::startReady);
        EXPECT_EQ(ar.marker(), c.applied);
        EXPECT_EQ(ar.markerButton()->name(), c.applied);
        EXPECT_EQ(ar.mc->language, c.applied);
        EXPECT_EQ(LangGenerator::pilihan, 0);
    }
}

// The stored text must equal a button's name exactly, so "English" and "english " with its
// trailing space are refused as well. English is then used and written back to the settings.
TEST_F(LangGeneratorTest, AStoredLanguageThatIsNoButtonIsReadAsNoneAndNeverBecomesAPath) {
    for (const char* stored : {"../x", "Klingon", "English", "english ", "korean/../../etc"}) {
        web->route("file://*", [](const WebRequest& r) {
            const auto text = FileSystem::readText(r.url.substr(7));
            return text ? RoutedWebService::ok(*text) : RoutedWebService::status(404, "");
        });
        SettingsStore::current().setString("language", stored);
        // Cleared for each value so that the message and the opened paths checked below come from
        // this load.
        logLines.clear();
        packs->opened.clear();
        start();
        EXPECT_EQ(ar.mc->language, "english") << stored;
        EXPECT_EQ(SettingsStore::current().getString("language"), "english") << stored;
        EXPECT_EQ(ar.marker(), "english");
        EXPECT_EQ(ar.label->text(), "english title") << stored;
        // The search is case-sensitive, so the usual "english" in a file name does not count as a
        // trace of "English". Form values are searched as well as addresses.
        for (const WebRequest& r : web->requests()) {
            EXPECT_EQ(r.url.find(stored), std::string::npos) << r.url;
            for (const auto& [name, value] : r.form)
                EXPECT_EQ(value.find(stored), std::string::npos) << value;
        }
        for (const std::string& path : packs->opened) EXPECT_EQ(path.find(stored), std::string::npos) << path;
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
            return l.find("not one of the scene's languages") != std::string::npos;
        })) << stored;
    }
}

// Panel 11 stays visible in just one row, english with the mark shown. Korean hides it in any
// case, and so does a mark that was already hidden; the mark itself ends up hidden in all four
// rows.
TEST_F(LangGeneratorTest, KoreanHidesTheStoryPanelAndTheMarkAndOtherLanguagesClearOnlyTheMark) {
    const struct {
        const char* language;
        bool markShown;
        bool panelHidden;
    } cases[] = {
        {"korean", true, true}, {"korean", false, true}, {"english", true, false}, {"english", false, true}};
    for (const auto& c : cases) {
        GameObject* mark = nullptr;
        // Replaced in each round because it writes to this round's local pointer, which the
        // builder fills during loadNow.
        extra = [&](Scene& s) { mark = &s.createObject("tandaobj"); };
        SettingsStore::current().setString("language", c.language);
        // start() would wait for the load to end, but the mark has to be hidden between building
        // the scene and that moment.
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
        if (!c.markShown) mark->setActive(false);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(mark->activeSelf()) << c.language;
        EXPECT_EQ(ar.panels[11]->activeSelf(), !c.panelHidden) << c.language << " mark " << c.markShown;
        for (int i : {0, 10}) EXPECT_TRUE(ar.panels[static_cast<size_t>(i)]->activeSelf());
    }
}

// The turki file has one full entry, one with a name alone and no third entry, against three
// characters in the scene. Characters 1 and 2 must keep what they had.
TEST_F(LangGeneratorTest, ShortDescriptionListsAndShortPacksNeverReadPastTheData) {
    fs::path info = app / "StreamingAssets/Resources/InfoData";
    ASSERT_TRUE(FileSystem::writeText((info / "brindle_turki_desc.json").string(),
                                      R"({"data": [{"items": [{"value": "T0"}, {"value": "D0"}]},
                                                   {"items": [{"value": "only a name"}]}]})"));
    storePack("english");
    storePack("turki");
    start();
    EXPECT_EQ(clipName(2), "english_vo title 2");
    // Lowered only after the English load, which needed all three records to give character 2 its
    // title.
    packs->records = 1;
    switchTo("turki");
    // The second entry lacks a description, so even its name is passed over: "english name 1"
    // stays, not "only a name".
    EXPECT_EQ(ar.mc->occupationList, (std::vector<std::string>{"T0", "english name 1", "english name 2"}));
    EXPECT_EQ(ar.mc->DescList,
              (std::vector<std::string>{"D0", "english description 1", "english description 2"}));
    EXPECT_EQ(clipName(0), "turki_vo title 0");
    // Spoken names do not keep the old language: a character beyond the pack's single record loses
    // its English clip.
    EXPECT_EQ(clipName(1), "");
    EXPECT_EQ(clipName(2), "");
    // The narration list keeps one slot per character and holds null where the pack has no record,
    // so indexes still match the characters.
    ASSERT_EQ(ar.narration->AC.size(), 3u);
    EXPECT_EQ(ar.narration->AC[0]->name(), "turki_vo desc 0");
    EXPECT_EQ(ar.narration->AC[1], nullptr);
    // The list bar's label names character 1, whose list had no description: it keeps its name.
    EXPECT_EQ(ar.listName->text(), "english name 1");
}

// Shaping follows the language and not the pack: arabic has no stored pack and speaks from
// "english_vo", yet its names are shaped. Japanese takes the same fallback unshaped.
TEST_F(LangGeneratorTest, AnUnstoredPackFallsBackToTheStoredEnglishOneAndNamesAreShapedForRightToLeft) {
    storePack("english");
    storePack("hebrew");
    start();
    const struct {
        const char* language;
        const char* pack;
        bool shaped;
    } cases[] = {
        {"hebrew", "hebrew_vo", true}, {"arabic", "english_vo", true}, {"japanese", "english_vo", false}};
    for (const auto& c : cases) {
        switchTo(c.language);
        const std::string name = std::string(c.language) + " name 0";
        EXPECT_EQ(ar.mc->occupationList[0], c.shaped ? "<" + name + ">" : name);
        // Descriptions are stored unshaped even for the languages whose names are shaped.
        EXPECT_EQ(ar.mc->DescList[0], std::string(c.language) + " description 0");
        EXPECT_EQ(ar.label->text(),
                  c.shaped ? "<" + std::string(c.language) + " title>" : std::string(c.language) + " title");
        EXPECT_EQ(clipName(1), std::string(c.pack) + " title 1");
    }
}

// The rows run in order on one scene. Arabic is refused while the menu is loading, accepted
// afterwards, and unchanged when pressed again.
TEST_F(LangGeneratorTest, LanguageButtonsMoveTheMarkerOnlyWhenTheyCan) {
    start();
    openPopup();
    struct Case {
        const char* press;
        bool busy;
        const char* markerAfter;
    } cases[] = {{"english", false, "english"},
                 {"arabic", true, "english"},
                 {"arabic", false, "arabic"},
                 {"arabic", false, "arabic"},
                 {"korean", false, "korean"}};
    for (const Case& c : cases) {
        ar.mc->loading = c.busy;
        // Stopped first so that a playing click can come only from this press; it sounds even when
        // the marker may not move.
        ar.mc->clicks->stop();
        ar.mark(c.press);
        EXPECT_TRUE(ar.mc->clicks->isPlaying()) << c.press;
        EXPECT_EQ(ar.marker(), c.markerAfter) << c.press << (c.busy ? " busy" : "");
        EXPECT_EQ(ar.markerButton()->name(), c.markerAfter);
        // Looking at all the buttons shows that the marker left its old place: its holder has two
        // children and each other button one.
        for (GameObject* b : ar.buttons)
            EXPECT_EQ(b->transform().childCount(), b->name() == c.markerAfter ? 2 : 1) << b->name();
    }
    ar.mc->loading = false;
    // An object with one child that is no language button takes the marker, but it is never applied.
    GameObject& stranger = GameObject::create("../x");
    GameObject::create("Face").transform().setParent(&stranger.transform());
    ar.buttons[0]->getComponent<buttonLang>()->roundedFunction(&stranger);
    EXPECT_EQ(ar.marker(), "../x");
    // Applying the stranger must send no request, keep english, and bring the marker back from it.
    const int urls = urlRequests();
    ar.lg->gantibahasa("");
    frames(30);
    EXPECT_EQ(urlRequests(), urls);
    EXPECT_EQ(ar.mc->language, "english");
    EXPECT_EQ(ar.marker(), "english");
}

// No pack is stored, so the load has to ask for a signed address and then fetch the pack from it.
TEST_F(LangGeneratorTest, TheOverlayShowsThatSomethingHappensWhileThePackDownloads) {
    web->route("http://sign.test/api",
               RoutedWebService::ok(R"({"code":200,"data":[{"url":"http://store.test/p"}]})"));
    // The reply is held back 40 frames to leave the overlay time to change its text.
    web->route("http://store.test/p", RoutedWebService::ok(std::string(500, 'x'))).delayFrames(40);
    // loadNow returns while the download is still pending; start() would settle first and miss the
    // overlay.
    ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
    std::set<std::string> shown;
    // Collects the distinct progress texts seen while the overlay is up, so two or more prove that
    // the text changed.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        if (ar.lg->load->activeSelf()) shown.insert(ar.lg->progress->text());
    }
    EXPECT_TRUE(ar.lg->load->activeSelf());
    EXPECT_GE(shown.size(), 2u);  // it moves
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ar.lg->load->activeSelf());
    // 500 bytes that are no bundle: refused, nothing stored.
    EXPECT_FALSE(fs::exists(data / "Resources/audiostory/vo/english_vo"));
}

// GetButton goes by the setting, not by the language in use: with persian applied and "hebrew"
// stored it marks hebrew. A value that matches no button, such as "ko", marks english.
TEST_F(LangGeneratorTest, GetButtonMarksTheStoredLanguageAndResetAndCheckdefaultApplyEnglish) {
    start();
    switchTo("persian");
    const struct {
        const char* stored;
        const char* marked;
    } cases[] = {{"hebrew", "hebrew"}, {"", "english"}, {"ko", "english"}, {"Klingon", "english"}};
    for (const auto& c : cases) {
        SettingsStore::current().setString("language", c.stored);
        openPopup();
        // Puts the marker elsewhere first, so that reaching the expected button takes a real move.
        ar.mark("turki");
        ar.lg->GetButton();
        EXPECT_EQ(ar.marker(), c.marked) << c.stored;
        EXPECT_EQ(ar.markerButton()->name(), c.marked) << c.stored;
        ar.lg->closed();
    }
    // The rows above overwrote the setting, so it is matched again with the persian that is still
    // applied.
    SettingsStore::current().setString("language", "persian");
    openPopup();
    ar.mark("korean");
    ar.lg->ResetLanguange();
    EXPECT_TRUE(ar.lg->load->activeSelf());
    ASSERT_TRUE(settle());
    EXPECT_EQ(ar.mc->language, "english");
    EXPECT_EQ(ar.markerButton()->name(), "english");
    EXPECT_EQ(LangGenerator::pilihan, 1);

    switchTo("japanese");
    // Leads to english just as the reset does, but without showing the overlay.
    ar.lg->checkdefault();
    EXPECT_FALSE(ar.lg->load->activeSelf());
    // Checked on each of the 200 frames, because an overlay shown briefly would be missed by one
    // check at the end.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        EXPECT_FALSE(ar.lg->load->activeSelf());
    }
    EXPECT_EQ(ar.mc->language, "english");
    EXPECT_EQ(ar.mc->occupationList[0], "english name 0");
    EXPECT_EQ(SettingsStore::current().getString("language"), "english");
}

// List name and key must both match exactly, including case and spaces. With duplicates the first
// key of the first "ui" list wins, giving "first" and not "2" or "second list".
TEST_F(LangGeneratorTest, InterfaceLabelsTakeTheValueOfTheirExactKeyInTheFirstUiList) {
    start();
    const fs::path file = app / "StreamingAssets/Resources/InfoData/brindle_english_ui.json";
    const std::string standard = R"({"data": [{"item_name": "ui", "items": [{"key": "k", "value": "V"}]}]})";
    const struct {
        const char* key;
        std::string file;  // "" : no file
        const char* shown;
    } cases[] = {
        {"k", standard, "V"},
        {"K", standard, "before"},
        {"k ", standard, "before"},
        {"k", R"({"data": [{"item_name": "UI", "items": [{"key": "k", "value": "V"}]}]})", "before"},
        {"k", R"({"data": [{"item_name": "ui ", "items": [{"key": "k", "value": "V"}]}]})", "before"},
        {"k", R"({"data": [{"item_name": "other", "items": [{"key": "k", "value": "O"}]},
                           {"item_name": "ui", "items": [{"key": "k", "value": "first"}, {"key": "k", "value": "2"}]},
                           {"item_name": "ui", "items": [{"key": "k", "value": "second list"}]}]})",
         "first"},
        {"k", R"({"data": [{"item_name": "ui", "items": [{"value": "no key"}, {"key": "k", "value": ""}]}]})",
         ""},
        {"k", "{not json", "before"},
        {"k", "", "before"},
    };
    for (const auto& c : cases) {
        // Deleted in each round so that a row without a file does not read the one written by the
        // row before.
        fs::remove(file);
        if (!c.file.empty()) {
            ASSERT_TRUE(FileSystem::writeText(file.string(), c.file));
        }
        // A failed lookup leaves the label alone, so "before" remains; an empty value that is
        // found does replace it.
        ar.label->setText("before");
        ar.label->gameObject().getComponent<ReplaceUI>()->key = c.key;
        // Switching the object off and on makes the label look up its key again, and the frames
        // after it let that read finish.
        ar.label->gameObject().setActive(false);
        ar.label->gameObject().setActive(true);
        frames(3);
        EXPECT_EQ(ar.label->text(), c.shown) << "key '" << c.key << "' in " << c.file;
    }
}

// The language switch passes over the hidden label, which keeps "english title" until it is
// activated and reads the turki file itself.
TEST_F(LangGeneratorTest, AnInactiveLabelIsNotRefreshedAndReadsTheNewLanguageWhenShown) {
    start();
    ar.label->gameObject().setActive(false);
    switchTo("turki");
    EXPECT_EQ(ar.label->text(), "english title");
    ar.label->gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(ar.label->text(), "turki title");
}

}  // namespace
}  // namespace brindle
