// RecordScreenVideo on a manual clock with a recorder that logs what is asked of it: the button's
// toggle and flag, what a recording is made with, the order of stopping, and what each finish
// leads to in the gallery and the notice.
#include "capture/record_screen_video.hpp"

#include <gtest/gtest.h>

#include "platform/animator.hpp"
#include "platform/animator_controller.hpp"
#include "platform/engine.hpp"
#include "platform/gallery.hpp"
#include "platform/testing/fake_screen_recorder.hpp"

namespace brindle {
namespace {

using testing::FakeScreenRecorder;

// Answers each commit with false at once but keeps the items, so that a refused save can be told
// from one that was never requested.
class RefusingGallery final : public Gallery {
  public:
    Async<bool> commit(GalleryItems items) override {
        committed.push_back(std::move(items));
        return Async<bool>::ready(false);
    }
    std::vector<GalleryItems> committed;
};

class RecordScreenVideoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeScreenRecorder>();
        // Taken before the move, because the engine owns the recorder from the next statement on.
        recorder = fake.get();
        engine.services().setRecorder(std::move(fake));
        auto permissions = std::make_unique<GrantedPermissions>();
        engine.services().setPermissions(std::move(permissions));
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        engine.scenes().setBuildList({"Brindle"});
        // The builder runs during loadNow below and fills in the pointers the tests use, so they
        // are null until the scene is loaded.
        engine.scenes().setBuilder([this](Scene& scene) {
            GameObject& notice = scene.createObject("Notice");
            text = &notice.addComponent<ui::Text>();
            // The notice starts hidden, so finding it active later means the component has shown
            // it.
            notice.setActive(false);
            GameObject& button = scene.createObject("Record");
            animator = &button.addComponent<Animator>();
            auto controller = std::make_shared<AnimatorController>();
            controller->parameters.push_back({.name = "rec", .type = AnimatorParameterType::Bool});
            // A single state without a clip will do, since the tests read the "rec" flag and not
            // an animation.
            controller->states.push_back({.name = "Idle", .clip = nullptr});
            animator->setController(controller);
            component = &button.addComponent<RecordScreenVideo>();
            component->notif = &notice;
            component->notifText = text;
            return true;
        });
        ASSERT_TRUE(engine.scenes().loadNow("Brindle"));
        engine.step(1.0 / 60);
    }
    // Time moves only through these steps of a sixtieth of a second, so 60 frames are one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    bool noticeUp() const { return component->notif->activeSelf(); }
    // The cast is unchecked: it may be used only while the gallery in place is a RecordingGallery,
    // not after a RefusingGallery has been set.
    RecordingGallery& gallery() { return static_cast<RecordingGallery&>(engine.services().gallery()); }

    // Owns the scene and the services, and so the objects behind the pointers below.
    Engine engine;
    FakeScreenRecorder* recorder = nullptr;
    RecordScreenVideo* component = nullptr;
    Animator* animator = nullptr;
    ui::Text* text = nullptr;
};

TEST_F(RecordScreenVideoTest, TheButtonStartsWithTheScreenAndStopsSoundFirst) {
    component->recordVideo(animator);
    EXPECT_TRUE(component->recording);
    EXPECT_TRUE(animator->getBool("rec"));
    ASSERT_EQ(recorder->recordings.size(), 1u);
    // The width and height come from the screen set in SetUp. Tying the fields together compares
    // all seven at once.
    const Mp4RecorderSettings& s = recorder->recordings[0]->settings;
    EXPECT_EQ(std::tie(s.width, s.height, s.frameRate, s.sampleRate, s.channelCount, s.videoBitRate,
                       s.keyFrameInterval),
              std::make_tuple(1080, 1920, 30, 48000, 2, std::int64_t{5909760}, 3));
    ASSERT_EQ(recorder->clocks.size(), 2u);
    EXPECT_EQ(recorder->clocks[0], recorder->clocks[1]) << "both inputs share one clock";

    // Turning the screen during the recording changes nothing of it.
    engine.screen().width = 1920;
    engine.screen().height = 1080;
    frames(3);
    component->recordVideo(animator);
    EXPECT_FALSE(component->recording);
    EXPECT_FALSE(animator->getBool("rec"));
    // The component still holds the width from the start of the recording, although the screen is
    // 1920 wide by now.
    EXPECT_EQ(component->width, 1080);
    frames(1);
    // The log holds the whole life of one recording. The audio input goes before the camera input,
    // and both are gone before the recorder is told to finish.
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"recorder", "camera input", "audio input", "audio input disposed",
                                        "camera input disposed", "finish"}));
}

TEST_F(RecordScreenVideoTest, AFinishedVideoIsSavedAndTheNoticeShowsForTwoSeconds) {
    component->recordVideo(animator);
    frames(2);
    component->recordVideo(animator);
    // The recorder has been stopped but has not answered yet; the fake leaves its answer open
    // until the test completes it.
    frames(5);
    EXPECT_TRUE(gallery().committed.empty()) << "nothing is saved before the file is finished";
    recorder->recordings[0]->answer.complete(std::string("/cache/a.mp4"));
    frames(1);
    EXPECT_EQ(component->videoFilePath, "/cache/a.mp4");
    ASSERT_EQ(gallery().committed.size(), 1u);
    EXPECT_EQ(gallery().committed[0].mediaFiles, std::vector<std::string>{"/cache/a.mp4"});
    EXPECT_TRUE(gallery().committed[0].album.empty());
    frames(1);
    EXPECT_TRUE(noticeUp());
    EXPECT_EQ(text->text(), "Video has been saved");
    // These 118 frames are about 1.97 seconds, just short of the two the notice stays up. The four
    // after them bring it to about 2.03, by when it must be gone.
    frames(118);
    EXPECT_TRUE(noticeUp());
    frames(4);
    EXPECT_FALSE(noticeUp());
}

TEST_F(RecordScreenVideoTest, WhatEndsWithTheFailureNotice) {
    // The two ways to the same notice differ in saves: a refusing gallery has been asked once,
    // while a recorder error must never reach the gallery.
    struct Case {
        const char* name;
        bool galleryRefuses;
        Result<std::string> answer;
        size_t saves;
    };
    const Case cases[] = {
        {"the gallery refuses the video", true, std::string("/cache/a.mp4"), 1},
        {"the recorder could not keep the file", false, Error{"disk full"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto refusing = std::make_unique<RefusingGallery>();
        RefusingGallery* gallery = refusing.get();
        // The second case needs the refusing gallery replaced, because the count below then goes
        // through the fixture's cast to RecordingGallery.
        if (c.galleryRefuses)
            engine.services().setGallery(std::move(refusing));
        else
            engine.services().setGallery(nullptr);
        // A path left by the first case must not be there when the second begins.
        component->videoFilePath.clear();
        component->recordVideo(animator);
        component->recordVideo(animator);
        // The fake keeps its recordings across the cases, so the current one is the last and not
        // the first.
        recorder->recordings.back()->answer.complete(c.answer);
        frames(3);
        EXPECT_TRUE(noticeUp());
        EXPECT_EQ(text->text(), "Video has fail to saved");
        // The local pointer hides the fixture's method of the same name, hence the explicit this.
        const size_t saves = c.galleryRefuses ? gallery->committed.size() : this->gallery().committed.size();
        EXPECT_EQ(saves, c.saves);
        // At about 2.17 seconds the notice has run out, which also leaves it hidden for the next
        // case.
        frames(130);
        EXPECT_FALSE(noticeUp());
    }
}

TEST_F(RecordScreenVideoTest, CancelStopsARecordingAndOnlyResetsTheFlagOtherwise) {
    // Sets the flag by hand with nothing being recorded. Cancelling must lower it, and the empty
    // log shows that the recorder was not touched.
    animator->setBool("rec", true);
    component->CancelRec(animator);
    EXPECT_FALSE(animator->getBool("rec"));
    EXPECT_TRUE(recorder->log.empty());

    component->recordVideo(animator);
    component->CancelRec(animator);
    EXPECT_FALSE(component->recording);
    EXPECT_FALSE(animator->getBool("rec"));
    frames(1);
    EXPECT_EQ(recorder->log.back(), "finish");
    // Cancelling stops the recorder but does not discard its file, so the answer still leads to a
    // save.
    recorder->recordings[0]->answer.complete(std::string("/cache/cancelled.mp4"));
    frames(2);
    ASSERT_EQ(gallery().committed.size(), 1u) << "a cancelled recording is saved like a stopped one";
}

// A new recording started before the last one is finished: each finish saves its own file, in
// the order the files are finished.
TEST_F(RecordScreenVideoTest, OverlappingRecordingsSaveOneVideoEach) {
    // The calls alternate between start and stop, giving two complete recordings. No answer has
    // been given in between, so the second starts while the first is still unfinished.
    component->recordVideo(animator);
    component->recordVideo(animator);
    component->recordVideo(animator);
    component->recordVideo(animator);
    frames(1);
    ASSERT_EQ(recorder->recordings.size(), 2u);
    // The later recording is finished first, so the order of saving cannot be mistaken for the
    // order of starting.
    recorder->recordings[1]->answer.complete(std::string("/cache/b.mp4"));
    frames(1);
    recorder->recordings[0]->answer.complete(std::string("/cache/a.mp4"));
    frames(2);
    ASSERT_EQ(gallery().committed.size(), 2u);
    EXPECT_EQ(gallery().committed[0].mediaFiles[0], "/cache/b.mp4");
    EXPECT_EQ(gallery().committed[1].mediaFiles[0], "/cache/a.mp4");
}

// After one saved video the recorder goes: the next start fails, and its stop saves nothing again.
TEST_F(RecordScreenVideoTest, AStartWithoutARecorderIsLoggedAndStopsQuietly) {
    component->recordVideo(animator);
    component->recordVideo(animator);
    recorder->recordings[0]->answer.complete(std::string("/cache/a.mp4"));
    // Long enough for the save and for its notice to go away, so that a notice seen later could
    // not be this one.
    frames(130);
    ASSERT_EQ(gallery().committed.size(), 1u);
    const std::unique_ptr<ScreenRecorder> gone = engine.services().setRecorder(nullptr);  // kept for its log
    component->recordVideo(animator);
    // The button's flag goes up even though no recording could be made.
    EXPECT_TRUE(animator->getBool("rec"));
    component->recordVideo(animator);
    frames(130);
    EXPECT_FALSE(noticeUp());
    // The count stays at the one video saved before the recorder was removed.
    EXPECT_EQ(gallery().committed.size(), 1u);
}

}  // namespace
}  // namespace brindle
