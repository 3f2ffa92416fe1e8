// The MP4 recorder writes files that ffprobe reads as H.264 and AAC at a constant frame rate,
// whatever the rhythm of the pictures handed to it; a failing disk ends in an answer, not a hang.
#include "desktop/backends/video/mp4_recorder.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "media_probe.hpp"

namespace brindle::video {
namespace {

std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / name;
}

// A picture whose colour moves with its stamp, so repeated and encoded frames differ.
RecordedPicture picture(int width, int height, double seconds) {
    RecordedPicture p{.rgba = std::vector<std::uint8_t>(static_cast<size_t>(width * height * 4)),
                      .seconds = seconds};
    const auto shade = static_cast<std::uint8_t>(static_cast<int>(seconds * 200) % 256);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = shade;
        p.rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % 256);
        p.rgba[i + 2] = 128;
        p.rgba[i + 3] = 255;
    }
    return p;
}

// A 440 Hz tone of `seconds` at 48 kHz stereo, committed in blocks of 10 ms.
void commitTone(Mp4Recorder& recorder, double seconds) {
    constexpr int kRate = 48000, kBlock = 480;
    std::vector<float> block(kBlock * 2);
    for (int start = 0; start < seconds * kRate; start += kBlock) {
        for (int i = 0; i < kBlock; ++i) {
            const float v = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * (start + i) / kRate));
            block[static_cast<size_t>(2 * i)] = v;
            block[static_cast<size_t>(2 * i + 1)] = v;
        }
        recorder.commitSamples(block, static_cast<double>(start) / kRate);
    }
}

struct RhythmCase {
    const char* name;
    double picturesPerSecond;  // how often the frame loop hands a picture over
    double jitterSeconds;      // random lateness of each stamp
};

class RecorderRhythm : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(RecorderRhythm, WritesThirtyFramesASecondOfH264AndAac) {
    const RhythmCase& c = GetParam();
    const std::filesystem::path path = scratch(std::string(c.name) + ".mp4");
    auto made = Mp4Recorder::create({.width = 320, .height = 240, .path = path});
    ASSERT_TRUE(made) << made.error().message;
    Mp4Recorder& recorder = *made.value();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> late(0, c.jitterSeconds);
    constexpr double kSeconds = 2.0;
    // Stamps stay before the end, as they do when the frame loop stamps them before it stops.
    for (double t = 0; t < kSeconds; t += 1 / c.picturesPerSecond)
        recorder.commitFrame(picture(320, 240, std::min(t + late(random), kSeconds - 0.001)));
    commitTone(recorder, kSeconds);
    const Result<std::filesystem::path> done = recorder.finish(kSeconds).get();
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(done.value(), path);

    const std::optional<testing::ProbedMedia> media = testing::probeMedia(path);
    ASSERT_TRUE(media);
    ASSERT_TRUE(media->video && media->audio);
    EXPECT_EQ(media->video->codec, "h264");
    EXPECT_EQ(media->video->frameRate, "30/1");
    EXPECT_EQ(media->video->frames, 60);
    EXPECT_EQ(recorder.counts().framesWritten, 60);
    EXPECT_EQ(media->audio->codec, "aac");
    EXPECT_EQ(media->audio->sampleRate, 48000);
    EXPECT_EQ(media->audio->channels, 2);
    EXPECT_GT(media->maxVolumeDb, -20);
    EXPECT_NEAR(media->durationSeconds, kSeconds, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Rhythms, RecorderRhythm,
                         ::testing::Values(RhythmCase{"steady", 30, 0}, RhythmCase{"fast", 60, 0.005},
                                           RhythmCase{"slow", 12, 0.02}, RhythmCase{"jittery", 30, 0.03}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Mp4Recorder, KeepsThePortraitFrameSizeAndFillsSilenceWhenNoSoundCame) {
    const std::filesystem::path path = scratch("portrait.mp4");
    auto made = Mp4Recorder::create({.width = 240, .height = 320, .path = path});
    ASSERT_TRUE(made) << made.error().message;
    made.value()->commitFrame(picture(240, 320, 0.1));
    ASSERT_TRUE(made.value()->finish(1.0).get());
    const std::optional<testing::ProbedMedia> media = testing::probeMedia(path);
    ASSERT_TRUE(media && media->video && media->audio);
    EXPECT_EQ(media->video->width, 240);
    EXPECT_EQ(media->video->height, 320);
    EXPECT_EQ(media->video->frames, 30);
    EXPECT_LT(media->maxVolumeDb, -80);
}

TEST(Mp4Recorder, RefusesWhatCannotBeRecorded) {
    EXPECT_FALSE(Mp4Recorder::create({.width = 321, .height = 240, .path = scratch("odd.mp4")}));
    EXPECT_FALSE(
        Mp4Recorder::create({.width = 320, .height = 240, .channelCount = 3, .path = scratch("c.mp4")}));
    EXPECT_FALSE(Mp4Recorder::create({.width = 320, .height = 240, .path = scratch("no/such/folder/a.mp4")}));

    // Nothing recorded at all: no file is kept.
    const std::filesystem::path empty = scratch("empty.mp4");
    auto made = Mp4Recorder::create({.width = 320, .height = 240, .path = empty});
    ASSERT_TRUE(made);
    EXPECT_FALSE(made.value()->finish(1.0).get());
    EXPECT_FALSE(std::filesystem::exists(empty));
}

// A disk that fills up mid-way (a file size limit in a child process, so the test machine's disk
// is never filled): the answer still comes, and it is either a file that plays or no file.
TEST(Mp4Recorder, AFullDiskEndsInAPlayableFileOrNone) {
    const std::filesystem::path path = scratch("full.mp4");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing us
        const rlimit limit{200 * 1024, 200 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto made = Mp4Recorder::create({.width = 320, .height = 240, .videoBitRate = 8000000, .path = path});
        if (!made) _exit(3);
        std::mt19937 random(1);
        for (int i = 0; i < 90; ++i) {
            RecordedPicture noise = picture(320, 240, i / 30.0);
            for (std::uint8_t& b : noise.rgba) b = static_cast<std::uint8_t>(random());
            made.value()->commitFrame(std::move(noise));
        }
        const Result<std::filesystem::path> done = made.value()->finish(3.0).get();
        _exit(done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    ASSERT_TRUE(code == 0 || code == 1) << code;
    if (code == 0) {
        const std::optional<testing::ProbedMedia> media = testing::probeMedia(path);
        ASSERT_TRUE(media && media->video);
        EXPECT_GT(media->video->frames, 0);
        EXPECT_LT(media->video->frames, 90);
    } else {
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace
}  // namespace brindle::video
