/*
 * Follows audio from the component down to the sample data. The fixture tests step the engine
 * clock and read the source's state beside the list of clips the current device reports as
 * audible, because a clip can run without being heard. The two tests at the end need no engine:
 * they check when a clip decodes its samples and who owns them after adoption.
 */
#include <gtest/gtest.h>

#include "platform/audio_listener.hpp"
#include "platform/audio_source.hpp"
#include "scene_fixture.hpp"

namespace brindle {
namespace {

class AudioObjects : public testing::SceneFixture {
  protected:
    // A source with a 1.5 s clip that waits to be played, and a listener.
    void SetUp() override {
        load([this](Scene& s) {
            source = &s.createObject("Speaker").addComponent<AudioSource>();
            source->setPlayOnAwake(false);
            source->setClip(AudioClip::makeSilent("bell", 1.5));
            listener = &s.createObject("Ears").addComponent<AudioListener>();
        });
    }
    // Names of the clips that can be heard now, asked of the current device rather than of the
    // source, so that mute and listener state count.
    std::vector<std::string> audible() const {
        std::vector<std::string> names;
        for (const AudibleClip& c : AudioDevice::current().audibleClips()) names.push_back(c.clipName);
        return names;
    }

    static constexpr double kStep = 0.25;  // exact in binary, so 6 steps are exactly 1.5 s
    AudioSource* source = nullptr;
    AudioListener* listener = nullptr;
};

TEST_F(AudioObjects, AClipPlaysForItsLengthOnTheClockAndThenEnds) {
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audible(), std::vector<std::string>{"bell"});
    // Five steps reach 1.25 s, one step short of the end, so the next step is the one that
    // finishes the clip.
    stepFrames(5, kStep);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 1.25);
    engine.step(kStep);
    EXPECT_FALSE(source->isPlaying());
    // The position goes back to 0 at the end and does not stay at 1.5.
    EXPECT_DOUBLE_EQ(source->time(), 0);
    EXPECT_TRUE(audible().empty());
}

TEST_F(AudioObjects, ALoopingClipWrapsAroundAndKeepsPlaying) {
    source->setLoop(true);
    source->play();
    stepFrames(7, kStep);
    EXPECT_TRUE(source->isPlaying());
    // Seven steps are 1.75 s, which is 0.25 s into the second round of a 1.5 s clip.
    EXPECT_DOUBLE_EQ(source->time(), 0.25);
}

TEST_F(AudioObjects, PauseKeepsThePositionForUnPause) {
    source->play();
    stepFrames(2, kStep);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    // A full second passes while paused and must not be added to the 0.5 s already played.
    stepFrames(4, kStep);
    EXPECT_DOUBLE_EQ(source->time(), 0.5);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    engine.step(kStep);
    EXPECT_DOUBLE_EQ(source->time(), 0.75);
}

TEST_F(AudioObjects, MutedOrUnheardClipsAreSilentWhileTheyRunOn) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&, AudioListener&)> silence;
    } cases[] = {
        {"muted source", [](AudioSource& s, AudioListener&) { s.setMute(true); }},
        {"listener disabled", [](AudioSource&, AudioListener& l) { l.setEnabled(false); }},
        {"listener object inactive", [](AudioSource&, AudioListener& l) { l.gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the case before has silenced. play() then starts over, so the position is
        // one step in every round.
        source->setMute(false);
        listener->gameObject().setActive(true);
        listener->setEnabled(true);
        source->play();
        c.silence(*source, *listener);
        engine.step(kStep);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_DOUBLE_EQ(source->time(), kStep);
        // Running and audible are separate: the position moves on although the device reports
        // nothing to hear.
        EXPECT_TRUE(audible().empty());
    }
}

TEST_F(AudioObjects, PlayWhilePlayingStartsOverAndPlayOnAwakeStartsWithTheObject) {
    source->play();
    stepFrames(3, kStep);
    source->play();
    EXPECT_DOUBLE_EQ(source->time(), 0);
    EXPECT_TRUE(source->isPlaying());

    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying()) << "an inactive source stops";
    // Set while the object is inactive, so the activation below is what starts the clip, with no
    // call to play().
    source->setPlayOnAwake(true);
    source->gameObject().setActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST(DeferredClip, DecodesOnceAtTheFirstReadAndAWrongOrFailedDecodeLeavesSilenceOfItsLength) {
    // The clips are announced as stereo at 48000. The first decode matches and its 96 values are
    // kept; the second is mono and is dropped, as is the empty one.
    const struct {
        const char* label;
        ClipSamples decoded;
        size_t samples;
    } cases[] = {
        {"decoded", {std::vector<float>(96, 0.5f), 2, 48000}, 96},
        {"another format", {std::vector<float>(48, 0.5f), 1, 48000}, 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        // Starts with no length at all, so the 2.5 s checked below can only come from the deferred
        // description.
        auto clip = AudioClip::makeSilent("voice", 0.0);
        int decodes = 0;
        clip->setDeferredSamples(
            [&] {
                ++decodes;
                return c.decoded;
            },
            2.5, 2, 48000);
        // Asking for the length or whether a decode is pending must not set the decode off; the
        // count is still 0 afterwards.
        EXPECT_TRUE(clip->decodePending()) << c.label;
        EXPECT_EQ(clip->length(), 2.5) << c.label;
        EXPECT_EQ(decodes, 0) << c.label;
        // The first read of the samples runs the decode.
        EXPECT_EQ(clip->samples().size(), c.samples) << c.label;
        EXPECT_EQ(clip->hasSamples(), c.samples > 0) << c.label;
        EXPECT_EQ(decodes, 1) << c.label;
        EXPECT_FALSE(clip->decodePending()) << c.label;
        // The announced length holds even against the data: 96 stereo values are 48 frames, or 1
        // ms at 48000.
        EXPECT_EQ(clip->length(), 2.5) << c.label;
        EXPECT_EQ(clip->channels(), 2) << c.label;
    }
}

TEST(AdoptedClipSamples, AreGivenOverOnceAndThenReadFromTheAdoptersCopy) {
    const std::vector<float> tone{0.25f, -0.25f, 0.5f, -0.5f};
    const struct {
        const char* label;
        bool deferred;
        bool hasSamples;
    } cases[] = {{"decoded", false, true}, {"decoded when adopted", true, true}, {"silent", false, false}};
    for (const auto& c : cases) {
        auto clip = AudioClip::makeSilent("tone", 1.0, 48000, 2);
        // In this case the decode has not run yet when adoption asks for the samples.
        if (c.deferred)
            clip->setDeferredSamples([&] { return ClipSamples{tone, 2, 48000}; }, 1.0, 2, 48000);
        else if (c.hasSamples)
            clip->setSamples(tone, 2, 48000);
        // Taken after the samples are set, so a change seen later would come from the adoption or
        // from the decode it triggers.
        const uint32_t revision = clip->revision();
        int calls = 0;
        std::shared_ptr<const std::vector<float>> held;
        // Takes the samples over by moving them and returns shared ownership. The clip reads from
        // that vector afterwards, while held lets the test compare addresses.
        const auto adopt = [&](std::vector<float>&& samples) {
            ++calls;
            held = std::make_shared<const std::vector<float>>(std::move(samples));
            return held;
        };
        // A silent clip has nothing to give, so the call returns false and adopt is not run.
        EXPECT_EQ(clip->adoptSamples(adopt), c.hasSamples) << c.label;
        EXPECT_EQ(calls, c.hasSamples ? 1 : 0) << c.label;
        EXPECT_FALSE(clip->adoptSamples(adopt)) << c.label << ": given over once";
        EXPECT_EQ(calls, c.hasSamples ? 1 : 0) << c.label;
        EXPECT_EQ(clip->samples(), c.hasSamples ? tone : std::vector<float>{}) << c.label;
        if (held) {
            EXPECT_EQ(held->size(), tone.size()) << c.label;
            // Equal addresses show that the clip reads the adopter's memory and keeps no second
            // copy.
            EXPECT_EQ(clip->samples().data(), held->data()) << c.label << ": one copy, the adopter's";
        }
        EXPECT_EQ(clip->revision(), revision) << c.label << ": the contents are the same";
        // After adoption the clip must still accept new contents and stop reading the adopted
        // vector.
        clip->setSamples({1.0f, 1.0f}, 2, 48000);
        EXPECT_EQ(clip->samples(), (std::vector<float>{1.0f, 1.0f}))
            << c.label << ": new samples are the clip's";
    }
}

}  // namespace
}  // namespace brindle
