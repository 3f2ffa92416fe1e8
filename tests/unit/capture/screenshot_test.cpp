// The two screenshot components on the engine's defaults (CPU graphics, the recording gallery):
// what the gallery receives, the notices and their overlap, the click and the colouring scene's
// log line.
#include <gtest/gtest.h>

#include <functional>

#include "base/log.hpp"
#include "capture/share_ar_menu.hpp"
#include "capture/share_coloring_ar.hpp"
#include "platform/audio_clip.hpp"
#include "platform/audio_listener.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/gallery.hpp"

namespace brindle {
namespace {

// Stands in for the device gallery. Each commit is recorded and answered with an Async that is
// already complete, so a test can look at `committed` straight after a press, before a frame has
// run.
class FixedGallery final : public Gallery {
  public:
    explicit FixedGallery(bool answer) : answer_(answer) {}
    Async<bool> commit(GalleryItems items) override {
        committed.push_back(std::move(items));
        return Async<bool>::ready(answer_);
    }
    std::vector<GalleryItems> committed;

  private:
    bool answer_;
};

// Builds a scene holding both screenshot components on one Menu object. They share the notice
// panel and its text, so whichever is pressed shows its answer in the same place.
class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        engine.scenes().setBuildList({"ColorMe"});
        engine.scenes().setBuilder([this](Scene& scene) {
            GameObject& notice = scene.createObject("Notice");
            text = &notice.addComponent<ui::Text>();
            // Hidden from the start, so a visible notice later on can be put down to a press.
            notice.setActive(false);
            GameObject& menu = scene.createObject("Menu");
            menu.addComponent<AudioListener>();
            click = &menu.addComponent<AudioSource>();
            // With play on awake off, `isPlaying` turns true through a press alone, not because
            // the scene started.
            click->setPlayOnAwake(false);
            click->setClip(AudioClip::makeSilent("click", 0.5));
            ar = &menu.addComponent<ShareARmenu>();
            ar->notif = &notice;
            ar->notifText = text;
            colouring = &menu.addComponent<ShareColoringAR>();
            colouring->notif = &notice;
            colouring->notifText = text;
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("ColorMe"));
        engine.step(1.0 / 60);
        // The sink is swapped after the load and the first frame, which keeps start-up lines out
        // of `logged`. The old sink goes back in TearDown because this lambda captures the
        // fixture.
        previousSink = setLogSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override { setLogSink(previousSink); }
    FixedGallery& useGallery(bool answer) {
        auto made = std::make_unique<FixedGallery>(answer);
        // Taken before the move: the engine then owns the gallery, but the object stays at the
        // same heap address, so the reference holds while that gallery is installed.
        FixedGallery& gallery = *made;
        engine.services().setGallery(std::move(made));
        return gallery;
    }
    // Runs n frames of 1/60 s, so 60 frames are one second of engine time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    bool noticeUp() const { return ar->notif->activeSelf(); }

  public:  // what the table of presses reaches
    // Public because the lambdas in the Press table reach these through a plain ScreenshotTest&,
    // which C++ does not allow for protected members, even from a derived test.
    Engine engine;
    ui::Text* text = nullptr;
    AudioSource* click = nullptr;
    ShareARmenu* ar = nullptr;
    ShareColoringAR* colouring = nullptr;
    std::vector<std::string> logged;
    LogSink previousSink;
};

struct Press {
    const char* name;
    std::function<void(ScreenshotTest&)> press;
    bool clicks;
    const char* logSaved;  // the line the component logs for a "saved" answer, or null
    const char* logFailed;
};

// Three presses times two answers make six rounds on one engine, so each round has to leave the
// sound, the log and the notice as the next one expects them.
TEST_F(ScreenshotTest, EachButtonHandsTheWholeScreenOverAndTellsTheAnswer) {
    const Press presses[] = {
        {"AR menu", [](ScreenshotTest& t) { t.ar->sharescreenshootfcn(); }, false, nullptr, nullptr},
        {"colouring, with click", [](ScreenshotTest& t) { t.colouring->screenShootFunction(t.click); }, true,
         "SHOW SAVED", "SHOW FAILED"},
        {"colouring, silent", [](ScreenshotTest& t) { t.colouring->screenshootcoloring(); }, false,
         "SHOW SAVED", "SHOW FAILED"},
    };
    for (const Press& p : presses) {
        for (bool answer : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (answer ? ", saved" : ", not saved"));
            FixedGallery& gallery = useGallery(answer);
            // The clip lasts half a second; stopping it keeps a sound from an earlier round from
            // counting as this press's click.
            click->stop();
            logged.clear();
            p.press(*this);
            EXPECT_EQ(click->isPlaying(), p.clicks);
            ASSERT_EQ(gallery.committed.size(), 1u) << "handed over within the press";
            ASSERT_EQ(gallery.committed[0].images.size(), 1u);
            const Image& picture = gallery.committed[0].images[0];
            EXPECT_EQ(std::tie(picture.width, picture.height, picture.channels),
                      std::make_tuple(1080, 1920, 3));
            EXPECT_TRUE(gallery.committed[0].album.empty());
            frames(1);
            EXPECT_TRUE(noticeUp());
            EXPECT_EQ(text->text(), answer ? "Image has been saved" : "Image has fail to saved");
            const char* line = answer ? p.logSaved : p.logFailed;
            // With a null line the search falls back to "SHOW SAVED" and the count must be zero:
            // the AR menu logs no such line.
            EXPECT_EQ(std::count(logged.begin(), logged.end(), line ? line : "SHOW SAVED") > 0,
                      line != nullptr);
            // With the frame above this makes 126 frames, or 2.1 s, just past the two seconds a
            // notice lasts.
            frames(125);
            EXPECT_FALSE(noticeUp());
        }
    }
}

// Two presses a second apart: two pictures, and the first notice's end hides the panel 1 second
// after the second notice came up.
TEST_F(ScreenshotTest, TwoPressesASecondApartSaveTwiceAndTheFirstNoticeEndsBoth) {
    // Timeline in frames: presses at 0 and 60, notice still up at 61 and at 119 (1.98 s), gone at
    // 123 (2.05 s). Counted from the second press alone, it would have lasted until about frame
    // 180.
    FixedGallery& gallery = useGallery(true);
    ar->sharescreenshootfcn();
    frames(60);
    ar->sharescreenshootfcn();
    frames(1);
    EXPECT_EQ(gallery.committed.size(), 2u);
    EXPECT_TRUE(noticeUp());
    frames(58);
    EXPECT_TRUE(noticeUp());
    frames(4);
    EXPECT_FALSE(noticeUp());
}

// A zero width alone is enough to stop the capture: neither a commit nor a failure notice follows.
TEST_F(ScreenshotTest, AScreenWithoutPixelsSavesNothingAndShowsNothing) {
    FixedGallery& gallery = useGallery(true);
    engine.screen().width = 0;
    ar->sharescreenshootfcn();
    frames(2);
    EXPECT_TRUE(gallery.committed.empty());
    EXPECT_FALSE(noticeUp());
}

}  // namespace
}  // namespace brindle
