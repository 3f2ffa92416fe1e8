/*
 * Runs the language manager of the AR scene and of the colouring scene against a content server
 * started inside the test, and checks which voice pack ends up being heard, stored and requested.
 * packSource() builds one pack per language into the server's folder; a switch of language fetches
 * it into the data folder, and later loads read it from there. Clip lengths differ by language, so
 * packOf() can name the pack behind a loaded clip, while the server's request log shows what was
 * really downloaded. The scenes keep state in static fields and in the settings, so SetUp() and
 * the start helpers reset the static flags before a scene loads.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "ar_cards/clip_holders.hpp"
#include "ar_cards/tools_menu.hpp"
#include "colouring_language_scene.hpp"
#include "content_server/content_server.hpp"
#include "language_scene.hpp"
#include "platform/settings.hpp"
#include "platform/texture.hpp"
#include "remote/signed_url_settings.hpp"
#include "remote/story_telling.hpp"
#include "remote_integration_fixture.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;
using testing::kLanguages;

// Each language's clips have their own lengths, so a clip tells which pack it came from.
int titleFrames(size_t language) {
    // At 8000 frames a second the first language's titles last 0.10 s, the second's 0.11 s and so
    // on, steps far wider than the tolerance in packOf().
    return 800 + 80 * static_cast<int>(language);
}

// Builds a pack in memory: two WAV files per character and a small scene whose AudioClipData
// component lists them by path. The bundle, its object and its prefab share one name, such as
// korean_vo, which is also the file name it is served under.
bundle::BundleSource packSource(size_t language) {
    const std::string name = kLanguages[language] + "_vo";
    bundle::BundleSource source;
    source.name = name;
    std::string records;
    for (int i = 0; i < testing::LanguageScene::kCharacters; ++i) {
        const std::string title = "clips/" + std::to_string(i) + "_title.wav";
        const std::string desc = "clips/" + std::to_string(i) + "_desc.wav";
        source.files[title] = testing::wavBytes(titleFrames(language));
        // Descriptions are twice as long as titles, so a test can tell that the two were not
        // swapped.
        source.files[desc] = testing::wavBytes(2 * titleFrames(language));
        // The comma goes before each record but the first, which keeps the array valid JSON.
        records += (i ? "," : "") + std::string(R"({"Name":"c","Title":")") + title + R"(","Desc":")" + desc +
                   R"("})";
    }
    const std::string prefab = R"({"format":"brindle-scene","version":1,"objects":[{"name":")" + name +
                               R"(","components":[{"type":"AudioClipData","fields":{"VOData":[)" + records +
                               "]}}]}]}";
    // The object only points to its prefab by file name, so the JSON must be added to the files
    // under that same name.
    source.objects.push_back({name, name + ".json"});
    source.files[name + ".json"] = {prefab.begin(), prefab.end()};
    return source;
}

class LangGeneratorServerTest : public testing::RemoteIntegrationTest {
  protected:
    std::unique_ptr<content_server::ContentServer> server;
    testing::LanguageScene ar;
    testing::ColouringLanguageScene colour;
    fs::path contentRoot, data, app;
    // Guards requestLines, which the server's log callback fills while a test counts its entries.
    std::mutex requestsMutex;
    std::vector<std::string> requestLines;

    // Order matters here: the packs must be on disk and the server running before its address is
    // handed to the client, and all of it before a test loads a scene.
    void SetUp() override {
        RemoteIntegrationTest::SetUp();
        // The packs' prefabs name this component as text, so the class must be registered before
        // one is loaded.
        classes.add<AudioClipData>("AudioClipData");
        contentRoot = folder / "content";
        data = folder / "data";
        app = folder / "app";
        fs::create_directories(contentRoot / "vo");
        for (size_t i = 0; i < kLanguages.size(); ++i)
            ASSERT_TRUE(bundle::writeBundleFile(packSource(i), contentRoot / "vo" / (kLanguages[i] + "_vo")));
        testing::writeLanguageFiles(app, testing::LanguageScene::kCharacters);
        // The data folder given here is the root under which stored() looks for fetched packs; the
        // language texts are read from the app folder and need no server.
        engine.services().setFiles(std::make_unique<FileSystem>(
            DataFolders{data.string(), (app / "StreamingAssets").string(), "", app.string()}));
        startServer();
        // These static fields outlive a scene and a test, so values left by an earlier test would
        // change how this one starts.
        GetTokenURL::GetURLRunning.clear();
        MenuAR::startReady = false;
        GetUVMeshFromMarker::startReady = false;
        LangGenerator::pilihan = 0;
        // The client signs with the default key, which the server accepts because startServer()
        // allows it.
        setSignedUrlAccessKey(std::string(kDefaultSignedUrlAccessKey));
        setContentServer(server->baseUrl());
        // Only sets what the next load will build; a test may replace it before calling start().
        build = [this](Scene& s) { ar.build(s); };
    }
    // The web service is closed before the server it talks to. A test that has already stopped the
    // server can still pass through here, since resetting an empty pointer does nothing.
    void TearDown() override {
        closeWeb();
        server.reset();
        setSignedUrlServiceAddress("");
        RemoteIntegrationTest::TearDown();
    }
    void startServer() {
        content_server::ServerConfig config;
        // Port 0 lets the system pick a free port, so the real address is known only from
        // baseUrl() after the start.
        config.port = 0;
        config.contentRoot = contentRoot;
        config.signingSecret = "language-integration-secret";
        config.threads = 2;
        config.allowDefaultKey = true;
        // The line is only a view, so it is copied into the list. The callback holds this fixture,
        // which is why TearDown() destroys the server while the fixture's members still exist.
        config.requestLog = [this](std::string_view line) {
            std::lock_guard lock(requestsMutex);
            requestLines.emplace_back(line);
        };
        server = std::make_unique<content_server::ContentServer>(config);
        const Status<> started = server->start();
        ASSERT_TRUE(started) << started.error().message;
    }
    // Counts log lines that contain the text anywhere, so callers pass enough of the request line
    // to be exact.
    int requestsFor(const std::string& part) {
        std::lock_guard lock(requestsMutex);
        return static_cast<int>(
            std::count_if(requestLines.begin(), requestLines.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    int urlRequests() { return requestsFor("POST /api/v2/getFileSignedUrl"); }
    // The space at the end closes the path, so a longer file name that begins the same way is not
    // counted.
    int downloads(const std::string& language) { return requestsFor("GET /store/vo/" + language + "_vo "); }
    fs::path stored(const std::string& language) {
        return data / "Resources/audiostory/vo" / (language + "_vo");
    }

    // Loads the scene and runs frames until the language has been applied; the checks after it may
    // rely on the pack and texts being in place.
    void start() {
        loadScene();
        ASSERT_TRUE(pump([&] { return ar.settled(); }));
    }
    // Goes the way a user does: open the popup, let a frame pass, mark a language, apply it. It
    // returns only after the scene has settled, so request counts taken afterwards include the
    // whole switch.
    void switchTo(const std::string& language) {
        ar.lg->actiPopup();
        engine.step(1.0 / 60);
        ar.mark(language);
        ar.lg->gantibahasa("");
        ASSERT_TRUE(pump([&] { return ar.settled(); })) << language;
    }
    // The scenes on one device: the colouring scene, then (back) the AR scene.
    void startColouring() {
        build = [this](Scene& s) { colour.build(s); };
        GetUVMeshFromMarker::startReady = false;  // still set by the last scene's load
        loadScene();
        ASSERT_TRUE(pump([&] { return colour.settled(); }));
    }
    // The AR scene's builder must be put back, because startColouring() replaced it, and the
    // static flag cleared, because the earlier load left it set.
    void startAr() {
        build = [this](Scene& s) { ar.build(s); };
        MenuAR::startReady = false;
        start();
    }
    void switchColouringTo(const std::string& language) {
        colour.lg->actiPopup();
        engine.step(1.0 / 60);
        colour.mark(language);
        colour.lg->gantibahasa("");
        ASSERT_TRUE(pump([&] { return colour.settled(); })) << language;
    }
    // The language whose pack the spoken name of character 1 came from ("" for none).
    std::string spokenPack() { return packOf(ar.mc->spokenName(1)->clip()); }
    std::string colouringPack(int model) { return packOf(colour.models[static_cast<size_t>(model)]->clip()); }
    // Finds the language by clip length in seconds: 0.11 s is 880 frames, the second entry of
    // kLanguages. No clip gives an empty name, and a length that fits no language gives "?", so a
    // wrong clip never passes for a pack.
    static std::string packOf(const std::shared_ptr<AudioClip>& clip) {
        if (!clip) return "";
        for (size_t i = 0; i < kLanguages.size(); ++i)
            if (std::abs(clip->length() - titleFrames(i) / 8000.0) < 1e-6) return kLanguages[i];
        return "?";
    }
};

// The story board beside the language manager: one stored story on the board's first button,
// the now-playing line and the story mark, the story source playing the background clip; and the
// tools panel, whose group 1 holds the stories' tool as child 3.
struct StoryBoard {
    // The pointers below are set by build() and refer to objects the scene owns, so they are
    // usable only after the load and while that scene exists.
    StoryTelling* story = nullptr;
    GameObject* storyTool = nullptr;
    AudioSource* source = nullptr;
    ui::Text* line = nullptr;
    GameObject* mark = nullptr;
    // The two clips can be told apart by pointer. The story lasts 40 s so that plenty of it is
    // left after a step of one second and a switch of language.
    std::shared_ptr<AudioClip> background = AudioClip::makeSilent("background", 3.0);
    std::shared_ptr<AudioClip> tale = AudioClip::makeSilent("story_1_moon", 40.0);
    std::shared_ptr<Sprite> play = icon(StoryTelling::kPlayIcon);
    std::shared_ptr<Sprite> pause = icon(StoryTelling::kPauseIcon);

    // The sprite carries the name StoryTelling uses for that icon; its 2 by 2 texture only gives
    // it something to be made from. The tests compare sprites by pointer.
    static std::shared_ptr<Sprite> icon(const char* name) {
        auto sprite = Sprite::create(std::make_shared<Texture2D>(2, 2));
        sprite->setName(name);
        return sprite;
    }
    // Keeps the nesting of a control with its icon one level down, the path that buttonIcon() and
    // lineIcon() follow by child index.
    static GameObject& iconControl(Scene& s, Transform& parent, const std::shared_ptr<Sprite>& sprite) {
        GameObject& control = s.createObject("Control", &parent);
        s.createObject("Icon", &control.transform()).addComponent<ui::Image>().setSprite(sprite);
        return control;
    }
    // Wires a story board onto the language manager's object, so the manager has to be built
    // first. Everything starts as it is when no story plays: background clip looping, now-playing
    // line and mark hidden.
    void build(Scene& s, GameObject& main) {
        GameObject& music = s.createObject("Music");
        source = &music.addComponent<AudioSource>();
        source->setClip(background);
        source->setLoop(true);
        GameObject& lineObject = s.createObject("NowPlaying");
        line = &lineObject.addComponent<ui::Text>();
        iconControl(s, lineObject.transform(), play).setActive(false);
        lineObject.setActive(false);
        mark = &s.createObject("tandaobj");
        mark->setActive(false);
        story = &main.addComponent<StoryTelling>();
        story->_audioSourceStoryTelling = source;
        story->txtLoader = line;
        story->ply = play;
        story->stp = pause;
        // The background is entry 0 and the story entry 1, hence PlayAudio(1) in the test; the
        // story's button is nevertheless the first of the board, index 0.
        story->listClip = {background, tale};
        story->tandaobject = mark;
        // The button's object has the same name as the story's clip.
        GameObject& button = s.createObject(tale->name());
        button.addComponent<ui::Image>();
        story->BtnboardStory.push_back(&button.addComponent<ui::Button>());
        iconControl(s, button.transform(), play);
        auto& tools = main.addComponent<toolsMenu>();
        // Only the fourth child of the second group matters to the test, but the objects before it
        // must exist for the indices to reach it.
        for (int group = 0; group < 2; ++group) {
            GameObject& g = s.createObject("Group" + std::to_string(group));
            for (int child = 0; child < 4; ++child)
                s.createObject("Part" + std::to_string(child), &g.transform());
            tools.toolsAR.push_back(&g);
        }
        storyTool = &tools.toolsAR[1]->transform().child(3).gameObject();
    }
    const Sprite* buttonIcon() const {
        return story->BtnboardStory[0]
            ->transform()
            .child(0)
            .child(0)
            .gameObject()
            .getComponent<ui::Image>()
            ->sprite()
            .get();
    }
    const Sprite* lineIcon() const {
        return line->transform().child(0).child(0).gameObject().getComponent<ui::Image>()->sprite().get();
    }
};

TEST_F(LangGeneratorServerTest, AChangeOfLanguageStopsTheStoryAndShowsTheMarkAgainButKoreanLetsItPlay) {
    StoryBoard board;
    // The board is captured by reference and filled during the load in start(), so it must outlive
    // that call.
    build = [&](Scene& s) {
        ar.build(s);
        board.build(s, ar.lg->gameObject());
    };
    // The story's progress is static, so it is reset before the scene is built.
    StoryTelling::ReadPos = 0;
    StoryTelling::storyread = false;
    StoryTelling::tanda = 0;
    start();
    // This first switch has no story to stop, and it also makes the popup the source of the last
    // choice, which closing the board relies on further down.
    switchTo("turki");
    EXPECT_EQ(board.source->clip(), board.background) << "no story was started: nothing to stop";

    // A playing and a paused story must both be stopped by a switch; Korean is the case that
    // leaves the story running.
    const struct {
        const char* language;
        bool paused;
        bool stops;
    } cases[] = {{"arabic", false, true}, {"english", true, true}, {"korean", false, false}};
    for (const auto& c : cases) {
        // Set active on each round, so that its state after the switch comes from this round and
        // not from the one before.
        board.storyTool->setActive(true);
        board.story->PlayAudio(1);
        ASSERT_EQ(board.source->clip(), board.tale) << c.language;
        engine.step(1.0);
        if (c.paused) board.story->PlayAudioTransform();
        // The last language came from the popup: closing the board shows the mark, once.
        board.story->closemenu();
        // Preconditions: unless the mark is showing and counted before the switch, finding it
        // cleared afterwards would prove nothing.
        ASSERT_TRUE(board.mark->activeSelf()) << c.language;
        ASSERT_EQ(StoryTelling::tanda, 1) << c.language;
        switchTo(c.language);
        EXPECT_EQ(StoryTelling::tanda, 0) << c.language;
        EXPECT_FALSE(board.mark->activeSelf()) << c.language;
        // Stopping has to undo all of the story's traces: the looping background returns, both
        // icons show play again, and the now-playing line is emptied and hidden.
        if (c.stops) {
            EXPECT_FALSE(StoryTelling::storyread) << c.language;
            EXPECT_EQ(StoryTelling::timeleft, 0) << c.language;
            EXPECT_EQ(board.source->clip(), board.background) << c.language;
            EXPECT_TRUE(board.source->loop()) << c.language;
            EXPECT_TRUE(board.source->isPlaying()) << c.language;
            EXPECT_EQ(board.buttonIcon(), board.play.get()) << c.language;
            EXPECT_EQ(board.lineIcon(), board.play.get()) << c.language;
            EXPECT_FALSE(board.line->gameObject().activeSelf()) << c.language;
            EXPECT_EQ(board.line->text(), "") << c.language;
            EXPECT_TRUE(board.storyTool->activeSelf()) << c.language;
        } else {
            EXPECT_TRUE(StoryTelling::storyread) << c.language;
            // One second of the 40 has been stepped, plus the frames of the switch, so more than
            // 30 must remain if the story ran on untouched.
            EXPECT_GT(StoryTelling::timeleft, 30) << c.language;
            EXPECT_EQ(board.source->clip(), board.tale) << c.language;
            EXPECT_TRUE(board.source->isPlaying()) << c.language;
            EXPECT_EQ(board.buttonIcon(), board.pause.get()) << c.language;
            EXPECT_FALSE(ar.panels[11]->activeSelf()) << c.language;
            EXPECT_FALSE(board.storyTool->activeSelf()) << c.language;
            board.story->PlayAudio(1);  // stopped by hand
        }
    }
}

// No language is stored yet, so the scene has to choose English by itself and save that choice.
TEST_F(LangGeneratorServerTest, FirstStartStoresAndAppliesEnglishAndFetchesItsPack) {
    start();
    EXPECT_EQ(SettingsStore::current().getString("language"), "english");
    EXPECT_EQ(SettingsStore::current().getInt("starts"), 1);
    EXPECT_TRUE(fs::exists(stored("english")));
    // One signed address and one download: the first start must not ask twice for the same pack.
    EXPECT_EQ(downloads("english"), 1);
    EXPECT_EQ(urlRequests(), 1);
    EXPECT_EQ(spokenPack(), "english");
    ASSERT_EQ(ar.narration->AC.size(), 3u);
    ASSERT_TRUE(ar.narration->AC[2]);
    // Twice 800 frames at 8000 a second is 0.2 s, the length of an English description, so the
    // narration did not get a title clip.
    EXPECT_NEAR(ar.narration->AC[2]->length(), 2 * titleFrames(0) / 8000.0, 1e-6);
    EXPECT_EQ(ar.mc->occupationList,
              (std::vector<std::string>{"english name 0", "english name 1", "english name 2"}));
    EXPECT_EQ(ar.mc->DescList[1], "english description 1");
    EXPECT_EQ(ar.listName->text(), "english name 1");
    EXPECT_EQ(ar.label->text(), "english title");
    EXPECT_FALSE(ar.lg->load->activeSelf());
    EXPECT_EQ(ar.marker(), "english");
}

TEST_F(LangGeneratorServerTest, EachLanguageIsFetchedOnceAndThenLoadedFromItsStoredPack) {
    start();
    // English is moved to the end because the start has already applied it; that way each switch,
    // in both rounds, is to a different language.
    std::vector<std::string> order(kLanguages.begin() + 1, kLanguages.end());
    order.push_back("english");
    for (int round = 0; round < 2; ++round) {
        for (const std::string& language : order) {
            const int urlsBefore = urlRequests();
            switchTo(language);
            // An address is asked for even when the pack is stored, so this count grows by one
            // each time while the downloads stay at one through both rounds.
            EXPECT_EQ(urlRequests(), urlsBefore + 1) << language << " round " << round;
            EXPECT_EQ(downloads(language), 1) << language << " round " << round;
            EXPECT_TRUE(fs::exists(stored(language))) << language;
            EXPECT_EQ(spokenPack(), language) << "round " << round;
            EXPECT_EQ(ar.mc->language, language);
            EXPECT_EQ(SettingsStore::current().getString("language"), language);
            // The refreshed label reads its file anew, a request of its own.
            EXPECT_TRUE(pump([&] { return ar.label->text() == language + " title"; })) << ar.label->text();
            EXPECT_EQ(ar.markerButton()->name(), language);
        }
    }
}

// Two languages are stored while the server runs, then it is stopped: the stored ones must still
// speak, and a new one gets the English voice.
TEST_F(LangGeneratorServerTest, WithTheServerStoppedAStoredPackLoadsAndAnUnstoredOneFallsBackToEnglish) {
    start();
    switchTo("arabic");
    // The web service is replaced as well, so requests after this point come from a fresh client
    // that finds no server.
    closeWeb();
    server.reset();
    engine.services().setWeb(std::make_unique<DesktopWebService>(engine));
    // Cleared so that the count at the end covers only the three switches made without a server.
    logLines.clear();

    switchTo("english");
    EXPECT_EQ(spokenPack(), "english");
    switchTo("arabic");
    EXPECT_EQ(spokenPack(), "arabic");
    switchTo("korean");
    // Only the voice falls back. The names and descriptions are Korean all the same, since they
    // come from the app's own language files.
    EXPECT_EQ(spokenPack(), "english");
    EXPECT_FALSE(fs::exists(stored("korean")));
    EXPECT_EQ(ar.mc->occupationList[0], "korean name 0");
    EXPECT_EQ(ar.mc->DescList[2], "korean description 2");
    // Every load still asked the client for its URL (the client logs one line per request).
    const auto asks = std::count_if(logLines.begin(), logLines.end(),
                                    [](const std::string& l) { return l.rfind("API ", 0) == 0; });
    EXPECT_EQ(asks, 3);
}

// Each case spoils one pack on the server before its first download, then checks that it is
// fetched, turned down and not kept.
TEST_F(LangGeneratorServerTest, ADamagedOrWrongPackIsRefusedAndNothingStoredIsLost) {
    start();
    // Read before the bad downloads, to compare byte for byte at the end.
    const auto english = FileSystem::readBytes(stored("english").string());
    ASSERT_TRUE(english);
    const auto packBytes = [&](const std::string& language) {
        return *FileSystem::readBytes((contentRoot / "vo" / (language + "_vo")).string());
    };
    // Three kinds of bad pack: cut to half its length, one byte changed a third of the way in, and
    // an intact pack that belongs to another language. The last can be caught only by comparing
    // what the pack is with what was asked for.
    struct Case {
        const char* language;
        std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
    } cases[] = {
        {"turki",
         [](std::vector<std::uint8_t> b) {
             return std::vector<std::uint8_t>(b.begin(), b.begin() + b.size() / 2);
         }},
        {"persian",
         [](std::vector<std::uint8_t> b) {
             b[b.size() / 3] ^= 0x5a;
             return b;
         }},
        {"hebrew", [&](std::vector<std::uint8_t>) { return packBytes("japanese"); }},
    };
    for (const Case& c : cases) {
        const auto bytes = c.damage(packBytes(c.language));
        ASSERT_TRUE(
            FileSystem::writeBytes((contentRoot / "vo" / (std::string(c.language) + "_vo")).string(), bytes));
        // Without this, a refusal logged for an earlier case would satisfy the check below.
        logLines.clear();
        switchTo(c.language);
        // The download itself must have taken place, or the missing stored file would not show
        // that the pack was refused.
        EXPECT_EQ(downloads(c.language), 1) << c.language;
        EXPECT_FALSE(fs::exists(stored(c.language))) << c.language;
        EXPECT_EQ(spokenPack(), "english") << c.language;
        EXPECT_EQ(ar.mc->occupationList[1], std::string(c.language) + " name 1");
        // A damaged file and a wrong pack are logged in different words, and either counts as a
        // refusal.
        const bool refused = std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
            return l.find("refused") != std::string::npos || l.find("is not the pack") != std::string::npos;
        });
        EXPECT_TRUE(refused) << c.language;
    }
    EXPECT_EQ(FileSystem::readBytes(stored("english").string()), english);
    // Lists the whole folder, so a partly written or temporary file left by a refused download
    // would show up too.
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(data / "Resources/audiostory/vo"))
        kept.push_back(entry.path().filename().string());
    EXPECT_EQ(kept, std::vector<std::string>{"english_vo"});
}

// Both scenes share one folder of stored packs and one language setting; the test goes from AR to
// colouring and back, with a new language fetched on each side.
TEST_F(LangGeneratorServerTest, APackFetchedInEitherSceneServesTheOtherWithoutASecondDownload) {
    start();
    switchTo("arabic");
    ASSERT_EQ(downloads("arabic"), 1);

    startColouring();
    EXPECT_EQ(downloads("arabic"), 1);
    EXPECT_EQ(ARColoringMenu::_ARColoringMenu->language, "arabic");
    EXPECT_EQ(colour.marker(), "arabic");
    for (int i = 0; i < testing::ColouringLanguageScene::kModels; ++i)
        EXPECT_EQ(colouringPack(i), "arabic") << i;
    EXPECT_TRUE(pump([&] { return colour.label->text() == "arabic title"; })) << colour.label->text();
    EXPECT_FALSE(colour.lg->load->activeSelf());

    // Set to zero after the AR scene's own switch, so that a change seen later could only come
    // from the colouring scene.
    LangGenerator::pilihan = 0;
    switchColouringTo("hebrew");
    EXPECT_EQ(downloads("hebrew"), 1);
    EXPECT_TRUE(fs::exists(stored("hebrew")));
    EXPECT_EQ(colouringPack(2), "hebrew");
    EXPECT_EQ(SettingsStore::current().getString("language"), "hebrew");
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.rfind("Saved Data to: ", 0) == 0; }));
    // Applying here is not a choice of the AR scene's story mark.
    EXPECT_EQ(LangGenerator::pilihan, 0);

    startAr();
    // The count is still the one made in the colouring scene, so the AR scene took both the
    // language and its pack from what was stored there.
    EXPECT_EQ(downloads("hebrew"), 1);
    EXPECT_EQ(spokenPack(), "hebrew");
    EXPECT_EQ(ar.marker(), "hebrew");
}

// A setting that is not exactly a language's name is replaced by English before it can become part
// of a path or a request. The values are an unknown name, a relative path, the start of a real
// name and a real name in capitals.
TEST_F(LangGeneratorServerTest, TheColouringSceneReadsAStoredLanguageThatIsNoButtonAsNone) {
    for (const char* value : {"klingon", "../x", "eng", "ENGLISH"}) {
        SettingsStore::current().setString("language", value);
        startColouring();
        EXPECT_EQ(SettingsStore::current().getString("language"), "english") << value;
        EXPECT_EQ(ARColoringMenu::_ARColoringMenu->language, "english") << value;
        EXPECT_EQ(colour.marker(), "english") << value;
        EXPECT_EQ(colouringPack(0), "english") << value;
    }
    // Four loads of the scene share a single download, because the first one stored the pack.
    EXPECT_EQ(downloads("english"), 1);
    EXPECT_EQ(requestsFor("x_vo"), 0);
    // The full listing shows that none of the four values left a file or folder here. Its order is
    // fixed, since a folder is visited before its contents and each level holds one entry.
    std::vector<std::string> kept;
    for (const auto& entry : fs::recursive_directory_iterator(data / "Resources/audiostory"))
        kept.push_back(entry.path().lexically_relative(data / "Resources/audiostory").string());
    EXPECT_EQ(kept, (std::vector<std::string>{"vo", "vo/english_vo"}));
}

}  // namespace
}  // namespace brindle
