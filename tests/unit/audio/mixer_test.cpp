/*
 * Tests the Mixer through its public controls and the samples it produces. Voices get constant
 * clips, so the expected output of a mix is one known pair of values in each frame. Tests either
 * call render() for an exact number of frames or advance() for a span of clock time, whose output
 * is then read from the tap. Play state and position are checked next to the sound, since a silent
 * voice may still be moving.
 */
#include "desktop/backends/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "audio_fixtures.hpp"

namespace brindle::audio {
namespace {

using testing::makeConstantClip;

constexpr std::size_t kSecond = kMixRate;

std::vector<float> render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * kMixChannels, 99.0f);  // render must overwrite, not add
    mixer.render(out.data(), frames);
    return out;
}

// Every frame of `mix` equals (left, right).
::testing::AssertionResult allFramesAre(const std::vector<float>& mix, float left, float right) {
    // The comparison is exact, which suits constant clips: an unscaled sample should pass through
    // unchanged. The first frame that differs is reported by number. An empty mix counts as
    // matching.
    for (std::size_t i = 0; i < mix.size(); i += 2) {
        if (mix[i] != left || mix[i + 1] != right) {
            return ::testing::AssertionFailure()
                   << "frame " << i / 2 << " is (" << mix[i] << ", " << mix[i + 1] << "), expected (" << left
                   << ", " << right << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

std::vector<float> readTap(Mixer& mixer) {
    std::vector<float> out(mixer.tap().capacityFrames() * kMixChannels);
    // The read fills `out` before the resize cuts it to the frames delivered. Reading also
    // consumes them, so a second call returns only what was rendered in between.
    out.resize(mixer.tap().read(out).frames * kMixChannels);
    return out;
}

class MixerTest : public ::testing::Test {
  protected:
    // Must be declared before `voice`, whose initialiser calls createVoice() on it.
    Mixer mixer;
    VoiceHandle voice = mixer.createVoice();
};

TEST_F(MixerTest, AVoicePlaysItsClipAndStopsPlayingAtTheEnd) {
    ASSERT_TRUE(mixer.setClip(voice, makeConstantClip(1000, 0.25f, -0.5f)));
    mixer.play(voice);
    EXPECT_TRUE(mixer.isPlaying(voice)) << "at once, before the audio thread has seen the command";

    // The clip has 1000 frames, or 2000 samples, so the last 200 of the 1200 rendered must be
    // silence. Reaching the end also puts the position back to zero.
    const std::vector<float> mix = render(mixer, 1200);
    EXPECT_TRUE(allFramesAre({mix.begin(), mix.begin() + 2000}, 0.25f, -0.5f));
    EXPECT_TRUE(allFramesAre({mix.begin() + 2000, mix.end()}, 0.0f, 0.0f));
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_EQ(mixer.positionSeconds(voice), 0.0);
}

TEST_F(MixerTest, ClockDrivenAdvanceFollowsTheEngineClockAndFillsTheTap) {
    mixer.setClip(voice, makeConstantClip(kSecond, 0.5f, 0.5f));
    mixer.play(voice);
    // Thirty steps of 1/60 s make half a second, 24000 frames at 48 kHz. 1/60 has no exact binary
    // form, so cutting each step down to whole frames without carrying the remainder could come
    // out short.
    for (int frame = 0; frame < 30; ++frame) mixer.advance(1.0 / 60.0);

    EXPECT_TRUE(mixer.isPlaying(voice));
    EXPECT_NEAR(mixer.positionSeconds(voice), 0.5, 1.0 / kMixRate);
    const std::vector<float> tapped = readTap(mixer);
    EXPECT_EQ(tapped.size(), kSecond / 2 * kMixChannels) << "no frame lost to rounding of 1/60 s";
    EXPECT_TRUE(allFramesAre(tapped, 0.5f, 0.5f));

    // Half a second has been played already, so 0.6 s more runs past the end of the one-second
    // clip.
    mixer.advance(0.6);
    EXPECT_FALSE(mixer.isPlaying(voice)) << "the clip has ended";
}

TEST_F(MixerTest, ALoopingVoiceKeepsPlayingAndWrapsItsPosition) {
    mixer.setClip(voice, makeConstantClip(kSecond, 0.1f, 0.1f));
    mixer.setLooping(voice, true);
    mixer.play(voice);
    // 2.25 s over a one-second clip is two full wraps and a quarter, hence position 0.25.
    mixer.advance(2.25);

    EXPECT_TRUE(mixer.isPlaying(voice));
    EXPECT_NEAR(mixer.positionSeconds(voice), 0.25, 1e-9);
    EXPECT_TRUE(allFramesAre(readTap(mixer), 0.1f, 0.1f)) << "no gap at the wrap";
}

TEST_F(MixerTest, PauseAndResumeKeepThePositionAndPlayAfterPauseResumes) {
    mixer.setClip(voice, makeConstantClip(kSecond, 0.1f, 0.1f));
    mixer.play(voice);
    mixer.advance(0.25);
    mixer.pause(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_TRUE(mixer.isPaused(voice));

    // Clock time passes for the mixer, but the paused voice must still stand at 0.25 s when it
    // resumes.
    mixer.advance(0.5);
    EXPECT_NEAR(mixer.positionSeconds(voice), 0.25, 1e-9) << "a paused voice does not move";
    mixer.resume(voice);
    mixer.advance(0.25);
    EXPECT_NEAR(mixer.positionSeconds(voice), 0.5, 1e-9);

    mixer.pause(voice);
    // On a paused voice play() carries on from 0.5 s; on a playing one it starts over, as the next
    // test shows.
    mixer.play(voice);
    EXPECT_NEAR(mixer.positionSeconds(voice), 0.5, 1e-9);
    mixer.advance(0.1);
    EXPECT_NEAR(mixer.positionSeconds(voice), 0.6, 1e-9);
}

TEST_F(MixerTest, PlayWhilePlayingRestartsFromTheBeginningAndStopRewinds) {
    mixer.setClip(voice, makeConstantClip(kSecond, 0.1f, 0.1f));
    mixer.play(voice);
    mixer.advance(0.5);
    mixer.play(voice);
    // The restart is visible in the position at once, before anything more has been rendered.
    EXPECT_EQ(mixer.positionSeconds(voice), 0.0);
    // Without the restart the voice would be at 1.25 s, past the end of its clip, and no longer
    // playing.
    mixer.advance(0.75);
    EXPECT_TRUE(mixer.isPlaying(voice)) << "a restart plays the whole clip again";
    EXPECT_NEAR(mixer.positionSeconds(voice), 0.75, 1e-9);

    mixer.stop(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_EQ(mixer.positionSeconds(voice), 0.0);
}

TEST_F(MixerTest, MutedVoicesAndADisabledListenerAreSilentWhileTimeMovesOn) {
    struct Case {
        const char* label;
        bool muteVoice;
        bool disableListener;
    };
    for (const Case c : {Case{"muted voice", true, false}, Case{"listener off", false, true}}) {
        // Each case has a mixer of its own, so neither setting carries over to the other case.
        Mixer quiet;
        const VoiceHandle v = quiet.createVoice();
        quiet.setClip(v, makeConstantClip(kSecond, 0.5f, 0.5f));
        quiet.setMuted(v, c.muteVoice);
        quiet.setListenerEnabled(!c.disableListener);
        quiet.play(v);
        quiet.advance(0.5);

        // This read also empties the tap, so the check after unmuting sees only the 0.1 s rendered
        // since.
        EXPECT_TRUE(allFramesAre(readTap(quiet), 0.0f, 0.0f)) << c.label;
        EXPECT_TRUE(quiet.isPlaying(v)) << c.label;
        EXPECT_NEAR(quiet.positionSeconds(v), 0.5, 1e-9) << c.label;

        quiet.setMuted(v, false);
        quiet.setListenerEnabled(true);
        quiet.advance(0.1);
        EXPECT_TRUE(allFramesAre(readTap(quiet), 0.5f, 0.5f)) << c.label << ", heard again";
    }
}

TEST_F(MixerTest, VoicesAreSummedScaledByVolumeAndClampedToFullScale) {
    const VoiceHandle second = mixer.createVoice();
    mixer.setClip(voice, makeConstantClip(100, 0.5f, -0.75f));
    mixer.setClip(second, makeConstantClip(100, 0.25f, -0.5f));
    mixer.play(voice);
    mixer.play(second);
    // The left side adds up to 0.5 + 0.25 = 0.75. These values are exact in binary, so they can be
    // compared without a tolerance.
    EXPECT_TRUE(allFramesAre(render(mixer, 100), 0.75f, -1.0f)) << "-1.25 clamps to -1";

    mixer.setVolume(voice, 0.5f);
    mixer.setVolume(second, 7.0f);  // volume is at most 1
    // The render above used up all 100 frames of both clips, so both voices have to be started
    // again.
    mixer.play(voice);
    mixer.play(second);
    // With volumes 0.5 and 1 the left side is 0.25 + 0.25 = 0.5 and the right is -0.375 - 0.5 =
    // -0.875. An unlimited volume of 7 would have driven both sides to full scale.
    EXPECT_TRUE(allFramesAre(render(mixer, 100), 0.5f, -0.875f));
}

TEST_F(MixerTest, ADestroyedVoicesHandleIsRefusedAndItsSlotStartsAfresh) {
    mixer.setClip(voice, makeConstantClip(kSecond, 0.5f, 0.5f));
    mixer.setMuted(voice, true);
    mixer.play(voice);
    mixer.advance(0.1);
    mixer.destroyVoice(voice);

    EXPECT_FALSE(mixer.isValid(voice));
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_FALSE(mixer.setClip(voice, makeConstantClip(10, 0.1f, 0.1f)));

    const VoiceHandle reused = mixer.createVoice();
    // The same slot is handed out again, so the old handle can't be told apart by index alone.
    // Playback and the mute must not pass to the new owner.
    EXPECT_EQ(reused.index, voice.index);
    EXPECT_FALSE(mixer.isPlaying(reused));
    mixer.setClip(reused, makeConstantClip(100, 0.5f, 0.5f));
    mixer.play(reused);
    EXPECT_TRUE(allFramesAre(render(mixer, 100), 0.5f, 0.5f)) << "not muted like the old voice";
}

TEST_F(MixerTest, RefusesClipsNotInTheMixFormatAndIgnoresPlayWithoutAClip) {
    auto mono = std::make_shared<DecodedAudio>(testing::makeSine(kMixRate, 1, 0.1));
    EXPECT_FALSE(mixer.setClip(voice, mono));

    // The refused clip was not stored, so the voice still has none and play() has no effect.
    mixer.play(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_TRUE(allFramesAre(render(mixer, 64), 0.0f, 0.0f));
}

TEST(Mixer, HandsOutNoMoreVoicesThanItHas) {
    Mixer small({.maxVoices = 2});
    EXPECT_TRUE(small.createVoice());
    EXPECT_TRUE(small.createVoice());
    // A handle converts to false when no voice is free; running out is reported this way rather
    // than by growing the pool.
    EXPECT_FALSE(small.createVoice());
}

}  // namespace
}  // namespace brindle::audio
