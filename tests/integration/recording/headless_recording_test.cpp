// Screen recordings made the way a user makes them, in the application's headless run paced by the
// wall clock ("brindle --headless"): the record button pressed twice on the "Brindle" scene with a
// tone playing, the video saved into the user's Videos folder, then probed with ffprobe.
//
// Each run is a child process of its own (an application per process, as in real use); the test
// process only reads the files it leaves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "app/application.hpp"
#include "capture/record_screen_video.hpp"
#include "media_probe.hpp"
#include "platform/audio_clip.hpp"
#include "platform/audio_listener.hpp"
#include "platform/audio_source.hpp"
#include "platform/ui_text.hpp"

namespace brindle {
namespace {

using Clock = std::chrono::steady_clock;

// Presses the record button at given wall-clock times (seconds since its first frame), and ends
// the run once `expectedVideos` videos are in the gallery and the last notice is up. The presses
// land on frames, so it keeps the times they really happened at: a loaded machine's slow frames
// move them by a frame or so.
class RecordPresser : public Component {
  public:
    std::vector<double> pressAt;
    std::filesystem::path videos;
    size_t expectedVideos = 0;
    RecordScreenVideo* recorder = nullptr;
    std::vector<double> pressedAt;

  protected:
    void update() override {
        if (!started_) {
            started_ = true;
            first_ = Clock::now();
        }
        const double now = std::chrono::duration<double>(Clock::now() - first_).count();
        if (next_ < pressAt.size() && now >= pressAt[next_]) {
            recorder->recordVideo(nullptr);
            pressedAt.push_back(now);
            ++next_;
        }
        if (next_ == pressAt.size() && recorder->notif->activeSelf() && countVideos() == expectedVideos)
            Engine::current().requestQuit();
    }

  private:
    size_t countVideos() const {
        std::error_code error;
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(videos, error))
            n += entry.path().extension() == ".mp4";
        return n;
    }
    bool started_ = false;
    Clock::time_point first_;
    size_t next_ = 0;
};

struct RunResult {
    std::vector<std::filesystem::path> videos;  // by name, that is by time
    std::vector<double> pressedAt;              // when the presses happened, as the run saw them
    int exitCode = -1;
};

// Runs the application headless at `width` x `height` in a child with its own home folder,
// pressing the record button at `pressAt`; 0 from the child means the last notice said "saved".
RunResult recordInChild(const std::string& name, int width, int height, std::vector<double> pressAt) {
    const std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::create_directories(home);
    const std::filesystem::path videos = home / "Videos" / "Brindle";
    const size_t expected = pressAt.size() / 2;
    const pid_t child = fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        // brindle --headless with the run's folders, its size, and a time limit the presser
        // normally never reaches.
        AppOptions options;
        std::vector<std::string> rest;
        const Status<> parsed =
            parseAppOptions({"--data", (home / "data").string(), "--cache", (home / "cache").string(),
                             "--memory-settings", "--headless", "--scene", "Brindle", "--seconds", "60",
                             "--size", std::to_string(width) + "x" + std::to_string(height)},
                            options, rest);
        if (!parsed) _exit(9);
        Application app(options);
        if (!app.start()) _exit(10);
        Scene& scene = app.engine().scenes().current();
        GameObject& object = scene.createObject("RecordTest");
        object.addComponent<AudioListener>();
        auto tone = makeAsset<AudioClip>();
        std::vector<float> samples(48000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000));
        tone->setSamples(std::move(samples), 1, 48000);
        auto& speaker = object.addComponent<AudioSource>();
        speaker.setClip(tone);
        speaker.setLoop(true);
        speaker.play();
        GameObject& notice = scene.createObject("Notice");
        auto& text = notice.addComponent<ui::Text>();
        notice.setActive(false);
        auto& recorder = object.addComponent<RecordScreenVideo>();
        recorder.notif = &notice;
        recorder.notifText = &text;
        auto& presser = object.addComponent<RecordPresser>();
        presser.pressAt = std::move(pressAt);
        presser.videos = videos;
        presser.expectedVideos = expected;
        presser.recorder = &recorder;
        app.runHeadless();
        std::ofstream(home / "presses") << [&] {
            std::string line;
            for (double t : presser.pressedAt) line += std::to_string(t) + " ";
            return line;
        }();
        _exit(text.text() == RecordScreenVideo::kSavedText && notice.activeSelf() ? 0 : 11);
    }
    RunResult result;
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(videos, error))
        result.videos.push_back(entry.path());
    std::sort(result.videos.begin(), result.videos.end());
    std::ifstream presses(home / "presses");
    for (double t; presses >> t;) result.pressedAt.push_back(t);
    return result;
}

void expectVideo(const std::filesystem::path& file, int width, int height, double seconds) {
    SCOPED_TRACE(file.string());
    const std::optional<testing::ProbedMedia> media = testing::probeMedia(file);
    ASSERT_TRUE(media && media->video && media->audio);
    EXPECT_EQ(media->video->codec, "h264");
    EXPECT_EQ(media->video->width, width);
    EXPECT_EQ(media->video->height, height);
    EXPECT_EQ(media->video->frameRate, "30/1");
    // Within 2 %, and never tighter than one frame either side.
    EXPECT_NEAR(static_cast<double>(media->video->frames), seconds * 30, std::max(1.0, seconds * 30 * 0.02));
    EXPECT_EQ(media->audio->codec, "aac");
    EXPECT_EQ(media->audio->sampleRate, 48000);
    EXPECT_EQ(media->audio->channels, 2);
    EXPECT_GT(media->maxVolumeDb, -20) << "the tone is not in the video";
}

// Ten seconds, then a second recording started right after the first one stopped, before the
// first file is finished: two videos, each saved with its notice.
TEST(HeadlessRecording, TenSecondsThenOneMoreGiveTwoPlayableVideos) {
    const RunResult run = recordInChild("landscape", 1280, 720, {0.5, 10.5, 10.6, 13.6});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.videos.size(), 2u);
    ASSERT_EQ(run.pressedAt.size(), 4u);
    // Pressed at 0.5 s and 10.5 s of the run's clock, as far as a loaded machine's frames allow.
    EXPECT_NEAR(run.pressedAt[1] - run.pressedAt[0], 10.0, 1.0);
    // The gallery names a video when it is saved, and on a loaded machine the short second
    // recording may be finished and saved before the first: tell them apart by their length.
    std::vector<std::filesystem::path> videos = run.videos;
    const auto frames = [](const std::filesystem::path& file) {
        const std::optional<testing::ProbedMedia> media = testing::probeMedia(file);
        return media && media->video ? media->video->frames : 0;
    };
    if (frames(videos[0]) < frames(videos[1])) std::swap(videos[0], videos[1]);
    expectVideo(videos[0], 1280, 720, run.pressedAt[1] - run.pressedAt[0]);
    expectVideo(videos[1], 1280, 720, run.pressedAt[3] - run.pressedAt[2]);
}

TEST(HeadlessRecording, APortraitWindowRecordsAPortraitVideo) {
    const RunResult run = recordInChild("portrait", 720, 1280, {0.5, 2.5});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.videos.size(), 1u);
    ASSERT_EQ(run.pressedAt.size(), 2u);
    expectVideo(run.videos[0], 720, 1280, run.pressedAt[1] - run.pressedAt[0]);
}

}  // namespace
}  // namespace brindle
