/*
 * Checks how AudioOutput chooses between the engine clock and an SDL device as the thing that
 * drives the mixer. The tests build a Mixer, hand it to the output, call advance() and read the
 * mixer's tap to see how many frames were really rendered. The SDL driver comes from an
 * environment variable, so it is set before the output is constructed.
 */
#include "desktop/backends/audio/audio_output.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "audio_fixtures.hpp"

namespace brindle::audio {
namespace {

TEST(AudioOutput, ClockDrivenOutputRendersExactlyWhatTheClockAdvances) {
    Mixer mixer;
    AudioOutput output(mixer, {.useDevice = false});
    EXPECT_EQ(output.mode(), OutputMode::ClockDriven);

    output.advance(0.5);
    // The buffer has room for a full second, so rendering more than the half second asked for
    // would show in the count.
    std::vector<float> out(kMixRate * kMixChannels);
    EXPECT_EQ(mixer.tap().read(out).frames, static_cast<std::size_t>(kMixRate / 2));
}

TEST(AudioOutput, FallsBackToTheClockWhenNoDeviceOpensAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Mixer mixer;
    AudioOutput output(mixer);
    EXPECT_EQ(output.mode(), OutputMode::ClockDriven);
    EXPECT_NE(output.description().find("clock-driven: SDL audio did not start"), std::string::npos)
        << output.description();

    output.advance(0.1);
    std::vector<float> out(kMixRate * kMixChannels);
    EXPECT_EQ(mixer.tap().read(out).frames, static_cast<std::size_t>(kMixRate / 10));
}

TEST(AudioOutput, OpensADeviceOnTheDummyDriverWhoseCallbackRendersTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer;
    const VoiceHandle voice = mixer.createVoice();
    // The clip is set and playing before the device opens, so the first block already holds 0.5.
    // Its 30 seconds outlast the wait of at most 5, which keeps isPlaying() true at the end.
    mixer.setClip(voice, testing::makeConstantClip(30 * kMixRate, 0.5f, 0.5f));
    mixer.play(voice);
    AudioOutput output(mixer);
    ASSERT_EQ(output.mode(), OutputMode::Device) << output.description();
    EXPECT_NE(output.description().find("dummy"), std::string::npos) << output.description();

    output.advance(10.0);  // the device sets the pace; the clock does not render
    // The dummy driver calls back from its own thread; wait for its first block, within reason.
    std::vector<float> out(mixer.tap().capacityFrames() * kMixChannels);
    TapRead read;
    // Unsigned subtraction keeps the 5000 ms limit right even if the tick counter wraps around.
    for (Uint32 start = SDL_GetTicks(); read.frames == 0 && SDL_GetTicks() - start < 5000;) {
        read = mixer.tap().read(out);
        if (read.frames == 0) SDL_Delay(1);
    }
    ASSERT_GT(read.frames, 0u) << "the device never called back";
    EXPECT_EQ(read.droppedFrames, 0u) << "ten seconds rendered by advance() would overflow the tap";
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_TRUE(mixer.isPlaying(voice));
}

}  // namespace
}  // namespace brindle::audio
