// The story board against the real content server on loopback, the desktop web client and the
// bundle reader, with the six stories the content build packs: a story is fetched once, stored,
// played with its countdown, paused and resumed, and ends back on the background clip; stored
// stories are opened again without the server.
#include "remote/story_telling.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "ar_cards/clip_holders.hpp"
#include "base/log.hpp"
#include "content_server/content_server.hpp"
#include "desktop/backends/bundle/bundle.hpp"
#include "desktop/bindings/bundle_service/desktop_bundle_service.hpp"
#include "desktop/bindings/player/audio_clip_loader.hpp"
#include "desktop/bindings/web_service/desktop_web_service.hpp"
#include "platform/audio_clip.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/file_system.hpp"
#include "platform/texture.hpp"
#include "remote/get_token_url.hpp"
#include "remote/signed_url_settings.hpp"

namespace brindle {
namespace {

namespace fs = std::filesystem;

// Every engine step in these tests advances game time by this much, however long it takes on the
// wall clock: frames(60) is one second of play.
constexpr double kFrame = 1.0 / 60;
// The order is the board's order: kStories[k] belongs to button k, while PlayAudio counts from
// one, so PlayAudio(1) plays kStories[0].
const std::vector<std::string> kStories = {"story_1_moon",  "story_2_carrot", "story_3_bun",
                                           "story_4_shell", "story_5_kitten", "story_6_band"};
// On the server but on no board position: the board has six buttons.
const std::string kOffBoard = "story_9_extra";

// The tests tell the play and pause icons apart by sprite pointer; the name comes from
// StoryTelling's own constants and the pixels do not matter.
std::shared_ptr<Sprite> icon(const char* name) {
    auto sprite = Sprite::create(std::make_shared<Texture2D>(2, 2));
    sprite->setName(name);
    return sprite;
}

// A story bundle as the content build makes them: one object of the story's name with Clips.
std::vector<std::uint8_t> offBoardBundle() {
    // The paths have to agree in two places: the object's prefab file is the key in source.files,
    // and the prefab's Clip field names the entry that holds the sound.
    bundle::BundleSource source;
    source.name = kOffBoard;
    source.objects.push_back({kOffBoard, kOffBoard + ".json"});
    const std::string prefab = R"({"format":"brindle-scene","version":1,"objects":[{"name":")" + kOffBoard +
                               R"(","components":[{"type":"Clips","fields":{"Clip":"clips/extra.ogg"}}]}]})";
    source.files[kOffBoard + ".json"] = {prefab.begin(), prefab.end()};
    // The sound is the first story's own recording, so the audio loader gets a real ogg file. If
    // it cannot be read, the expectation fails and an empty vector stands in, so the optional is
    // not dereferenced.
    const auto clip =
        FileSystem::readBytes(std::string(BRINDLE_CONTENT_STORE_DIR) + "/../content_src/story/" +
                              kStories[0] + "/clips/" + kStories[0] + ".ogg");
    EXPECT_TRUE(clip);
    source.files["clips/extra.ogg"] = clip.value_or(std::vector<std::uint8_t>{});
    auto bytes = bundle::buildBundle(source);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

// Each test gets its own server, content folder and data folder. A test presses the board through
// openData or PlayAudio, steps the engine by hand until the answer shows, then looks at the scene,
// the stored files and the server's request log.
class StoryServerTest : public ::testing::Test {
  protected:
    // What the engine's services use, so declared before the engine: it outlives them.
    ClassRegistry classes;
    AssetDatabase assets;
    Engine engine;
    std::unique_ptr<content_server::ContentServer> server;
    fs::path folder, contentRoot, data;
    // Guards requestLines, which the server's log callback fills while the test thread counts in
    // downloads.
    std::mutex requestsMutex;
    std::vector<std::string> requestLines;
    std::vector<std::string> logLines;
    LogSink previousSink;

    // build sets these four on every scene load, so after a second loadBoard they point into the
    // new board. A reference taken from the old one must not be used past that call.
    StoryTelling* story = nullptr;
    AudioSource* source = nullptr;
    ui::Text* line = nullptr;
    GameObject* loading = nullptr;
    // The first entry of listClip on each new board and the clip that has to be back, looping,
    // when a story ends.
    std::shared_ptr<AudioClip> background = AudioClip::makeSilent("background", 3.0);
    std::shared_ptr<Sprite> play = icon(StoryTelling::kPlayIcon);
    std::shared_ptr<Sprite> pause = icon(StoryTelling::kPauseIcon);

    void SetUp() override {
        previousSink = setLogSink([this](LogLevel, std::string_view l) { logLines.emplace_back(l); });
        // The folder carries the test's name, so tests do not share files, and it is emptied
        // first, so a story stored by an earlier run cannot pass for one fetched now.
        folder = fs::path(::testing::TempDir()) /
                 ("story_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        contentRoot = folder / "content";
        data = folder / "data";
        fs::create_directories(contentRoot / "story");
        for (const std::string& name : kStories)
            fs::copy_file(fs::path(BRINDLE_CONTENT_STORE_DIR) / "story" / name, contentRoot / "story" / name);
        ASSERT_TRUE(FileSystem::writeBytes((contentRoot / "story" / kOffBoard).string(), offBoardBundle()));

        // A story bundle names its component type and its sound file, so the class and the clip
        // loader are registered before any bundle is opened.
        registerClasses();
        player::registerAudioClipLoader(assets);
        engine.services().setWeb(std::make_unique<DesktopWebService>(engine));
        engine.services().setBundles(std::make_unique<DesktopBundleService>(assets, classes));
        engine.services().setFiles(std::make_unique<FileSystem>(DataFolders{data.string(), "", "", ""}));
        startServer();
        // These are statics that outlive the scene and the fixture. Without the reset, a test
        // would start from what the previous one in the same process left.
        GetTokenURL::GetURLRunning.clear();
        StoryTelling::checkedid = 0;
        StoryTelling::storyread = false;
        StoryTelling::ReadPos = 0;
        setSignedUrlAccessKey(std::string(kDefaultSignedUrlAccessKey));
        // The address is known only once startServer has run, because the port is chosen when the
        // server starts.
        setContentServer(server->baseUrl());
        engine.scenes().setBuildList({"Brindle"});
        // The builder runs on every loadNow, which is how a test gets a fresh board while the data
        // folder and the engine stay.
        engine.scenes().setBuilder([this](Scene& s) {
            build(s);
            return true;
        });
        loadBoard();
    }
    void TearDown() override {
        // The client goes before the server it talks to.
        engine.services().setWeb(nullptr);
        // The server has to end here and not with the members: requestLines and requestsMutex are
        // declared after it, so they would be destroyed first while its log callback still uses
        // them.
        server.reset();
        setSignedUrlServiceAddress("");
        // The sink set in SetUp captures this, so it must not stay installed after the fixture is
        // gone.
        setLogSink(previousSink);
    }
    void registerClasses() { classes.add<Clips>("Clips"); }
    void startServer() {
        content_server::ServerConfig config;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide.
        config.port = 0;
        config.contentRoot = contentRoot;
        config.signingSecret = "story-integration-secret";
        config.threads = 2;
        config.allowDefaultKey = true;
        // The line is a view, so it is copied into the vector under the lock.
        config.requestLog = [this](std::string_view l) {
            std::lock_guard lock(requestsMutex);
            requestLines.emplace_back(l);
        };
        server = std::make_unique<content_server::ContentServer>(config);
        const Status<> started = server->start();
        ASSERT_TRUE(started) << started.error().message;
    }
    int downloads(const std::string& name) {
        std::lock_guard lock(requestsMutex);
        return static_cast<int>(
            std::count_if(requestLines.begin(), requestLines.end(), [&](const std::string& l) {
                // The space after the name ends the path, so a longer name that begins the same is
                // not counted, and neither are requests outside the store.
                return l.find("GET /store/story/" + name + " ") != std::string::npos;
            }));
    }

    // The board: six buttons named by the stories, each with its play control and icon; the
    // now-playing line with its pause control and icon; the download indicator.
    void build(Scene& s) {
        GameObject& main = s.createObject("MainControl");
        main.addComponent<GetTokenURL>();
        source = &main.addComponent<AudioSource>();
        GameObject& lineObject = s.createObject("NowPlaying");
        line = &lineObject.addComponent<ui::Text>();
        // The nesting line, Pause, Icon is what lineIcon walks with child(0).child(0); another
        // first child would break it.
        GameObject& control = s.createObject("Pause", &lineObject.transform());
        s.createObject("Icon", &control.transform()).addComponent<ui::Image>().setSprite(play);
        control.setActive(false);
        lineObject.setActive(false);
        loading = &s.createObject("Loading");
        loading->setActive(false);
        story = &main.addComponent<StoryTelling>();
        story->_audioSourceStoryTelling = source;
        story->txtLoader = line;
        story->ply = play;
        story->stp = pause;
        // Only the background is there at first, and stories are added behind it as they are
        // opened, so right after a fetch the new story is listClip.back().
        story->listClip = {background};
        story->loadingan = loading;
        GameObject& board = s.createObject("Board");
        for (const std::string& name : kStories) {
            GameObject& button = s.createObject(name, &board.transform());
            button.addComponent<ui::Image>();
            // Buttons are added in the order of kStories, which makes the index in BtnboardStory
            // the index of the story's name.
            story->BtnboardStory.push_back(&button.addComponent<ui::Button>());
            GameObject& playControl = s.createObject("Play", &button.transform());
            s.createObject("Icon", &playControl.transform()).addComponent<ui::Image>().setSprite(play);
            playControl.setActive(false);
        }
    }
    void loadBoard() { ASSERT_TRUE(engine.scenes().loadNow("Brindle")); }
    // The server answers in real time, so the limit is ten seconds of wall clock and not a number
    // of frames. The short sleep leaves the other threads time to work. Game time runs on at a
    // sixtieth of a second per step meanwhile.
    bool pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine.step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Steps without sleeping, for what depends on game time, such as the countdown.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    bool hasClip(const std::string& name) const {
        return std::any_of(story->listClip.begin(), story->listClip.end(),
                           [&](const auto& c) { return c && c->name() == name; });
    }
    // openData only starts the work; the story counts as arrived when a clip with the story's name
    // is in the list. The name is not the sound file's: the off-board bundle holds clips/extra.ogg
    // and is waited for as story_9_extra.
    void fetch(const std::string& name) {
        story->openData(name);
        ASSERT_TRUE(pump([&] { return hasClip(name); })) << name;
    }
    ui::Button& button(int index) { return *story->BtnboardStory[static_cast<size_t>(index)]; }
    // All four signs must hold together, so a false result means only that at least one is
    // missing. Tests that need a button to be pressable therefore check enabled() as well.
    bool markedStored(int index) {
        ui::Button& b = button(index);
        const auto* image = b.gameObject().getComponent<ui::Image>();
        return image->color().a == 1 && !image->raycastTarget() && !b.enabled() &&
               b.transform().child(0).gameObject().activeSelf();
    }
    // Walks button, Play, Icon as build nests them, and returns the bare pointer for comparison
    // with play or pause.
    const Sprite* buttonIcon(int index) {
        return button(index)
            .transform()
            .child(0)
            .child(0)
            .gameObject()
            .getComponent<ui::Image>()
            ->sprite()
            .get();
    }
    const Sprite* lineIcon() {
        return line->transform().child(0).child(0).gameObject().getComponent<ui::Image>()->sprite().get();
    }
    fs::path stored(const std::string& name) { return data / "Resources/audiostory" / name; }
};

TEST_F(StoryServerTest, AStoryIsFetchedStoredAndPlaysWithItsCountdownPausedResumedAndEnded) {
    fetch(kStories[0]);
    EXPECT_EQ(downloads(kStories[0]), 1);
    EXPECT_EQ(FileSystem::readBytes(stored(kStories[0]).string()),
              FileSystem::readBytes((contentRoot / "story" / kStories[0]).string()));
    EXPECT_TRUE(markedStored(0));
    EXPECT_FALSE(markedStored(1));
    EXPECT_FALSE(loading->activeSelf());

    story->PlayAudio(1);
    // This is a reference into listClip, good only as long as nothing is added to the list; the
    // rest of the test opens no further story.
    const std::shared_ptr<AudioClip>& clip = story->listClip.back();
    // About one second is played before the pause, so the clip has to be clearly longer or it
    // would end too early.
    ASSERT_GT(clip->length(), 5.0);
    EXPECT_EQ(source->clip(), clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_EQ(buttonIcon(0), pause.get());
    EXPECT_EQ(lineIcon(), pause.get());
    frames(1);
    // One frame has passed, and the rest is cut to whole seconds: a clip of 65.5 s has 65.48 s
    // left and shows 01:05, and one of exactly 60 s already shows 00:59.
    const auto whole = static_cast<int>(clip->length() - kFrame);
    char expected[32];
    std::snprintf(expected, sizeof expected, "Time left : %02d:%02d", whole / 60, whole % 60);
    EXPECT_EQ(line->text(), expected);

    frames(60);
    story->PlayAudioTransform();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(lineIcon(), play.get());
    EXPECT_EQ(buttonIcon(0), play.get());
    const float atPause = StoryTelling::timeleft;
    frames(120);
    EXPECT_EQ(StoryTelling::timeleft, atPause) << "the countdown stops with the story";

    story->PlayAudioTransform();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(buttonIcon(0), pause.get());
    // The division is cut to whole frames, so two more carry the countdown past zero: 10.01 s left
    // gives 600 + 2 frames, or 10.03 s.
    frames(static_cast<int>(atPause / kFrame) + 2);
    EXPECT_FALSE(StoryTelling::storyread);
    EXPECT_EQ(source->clip(), background);
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(buttonIcon(0), play.get());
    EXPECT_FALSE(line->gameObject().activeSelf());
    EXPECT_EQ(line->text(), "");
}

TEST_F(StoryServerTest, StoredStoriesAreOpenedOnceARunWithoutFetchingAndPlayWithTheServerStopped) {
    fetch(kStories[2]);
    fetch(kStories[5]);
    // The next run: a new board, the server gone.
    engine.services().setWeb(nullptr);
    server.reset();
    StoryTelling::checkedid = 0;
    // The new board's list holds only the background, so a story's clip found in it afterwards can
    // only come from the stored file.
    loadBoard();
    frames(1);
    story->actipeicon();
    ASSERT_TRUE(pump([&] { return hasClip(kStories[2]); }));
    EXPECT_TRUE(markedStored(2));
    // The sixth button is never marked by the opening, stored or not, and its story not opened.
    EXPECT_FALSE(markedStored(5));
    EXPECT_FALSE(hasClip(kStories[5]));
    for (int k : {0, 1, 3, 4}) EXPECT_FALSE(markedStored(k)) << k;
    // The size is compared because hasClip would not notice a second copy of the same story.
    const size_t opened = story->listClip.size();
    story->actipeicon();
    frames(10);
    EXPECT_EQ(story->listClip.size(), opened) << "a second opening of the board opens nothing again";

    // The number is the board position and not the place in listClip: the list holds just the
    // background and this story, yet 3 finds it.
    story->PlayAudio(3);
    EXPECT_TRUE(StoryTelling::storyread);
    EXPECT_EQ(source->clip()->name(), kStories[2]);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(StoryServerTest, AStoredStoryIsNotFetchedAgain) {
    fetch(kStories[1]);
    const size_t clips = story->listClip.size();
    // The two seconds of frames that follow give a second request time to show; the single
    // download counted is the one fetch made.
    story->openData(kStories[1]);
    frames(120);
    EXPECT_EQ(downloads(kStories[1]), 1);
    EXPECT_EQ(story->listClip.size(), clips);
    EXPECT_FALSE(StoryTelling::storyread);
}

TEST_F(StoryServerTest, AStoryWithoutABoardPositionMarksNothingAndTheBoardStillWorks) {
    fetch(kOffBoard);
    EXPECT_TRUE(fs::exists(stored(kOffBoard)));
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(markedStored(k)) << k;
        EXPECT_TRUE(button(k).enabled()) << k;
    }
    EXPECT_FALSE(loading->activeSelf());
    // build creates the indicator at the root of the scene, so a null parent shows that it was not
    // left hanging under a button.
    EXPECT_EQ(loading->transform().parent(), nullptr);

    fetch(kStories[3]);
    EXPECT_TRUE(markedStored(3));
    // The off-board story stands before this one in listClip, so the fourth button must find its
    // clip by story and not by counting entries.
    story->PlayAudio(4);
    EXPECT_EQ(source->clip()->name(), kStories[3]);
}

TEST_F(StoryServerTest, WhatTheStoreCannotGiveAsTheStoryLeavesNothingAndTheButtonPressable) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> storeHolds;
    };
    const fs::path other = contentRoot / "story" / kStories[0];
    // Only the content behind the fifth story's name changes. The last case is a well-formed
    // bundle, so it can be refused only for holding a different story.
    const std::vector<Case> cases = {
        {"nothing", [](const fs::path& p) { fs::remove(p); }},
        {"a few bytes", [](const fs::path& p) { FileSystem::writeText(p.string(), std::string(60, 'x')); }},
        {"bytes that are no bundle",
         [](const fs::path& p) { FileSystem::writeText(p.string(), std::string(4000, 'x')); }},
        {"another story's bundle",
         [&](const fs::path& p) { fs::copy_file(other, p, fs::copy_options::overwrite_existing); }},
    };
    const std::string name = kStories[4];
    for (const Case& c : cases) {
        // The same button is used for each case, so each one also shows that the failure before it
        // left the story open to another try.
        c.storeHolds(contentRoot / "story" / name);
        story->openData(name);
        // The answer came (no link, or a download) once the player let go of the URL event.
        ASSERT_TRUE(pump([&] { return GetTokenURL::GetURLRunning.count() == 0 && !story->downloading; }))
            << c.name;
        // A few more frames, so that a late store or mark would still be seen by the checks.
        frames(5);
        EXPECT_FALSE(fs::exists(stored(name))) << c.name;
        EXPECT_FALSE(hasClip(name)) << c.name;
        EXPECT_TRUE(button(4).enabled()) << c.name;
        EXPECT_FALSE(markedStored(4)) << c.name;
        EXPECT_FALSE(loading->activeSelf()) << c.name;
    }
    // A story that is there is fetched as ever afterwards.
    fetch(kStories[0]);
}

}  // namespace
}  // namespace brindle
