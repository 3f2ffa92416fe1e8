// Audio sources heard through the player's mixer, on the engine's clock, checked in the tap.
#include <cmath>
#include <map>
#include <numbers>
#include <span>

#include "desktop/backends/audio/audio.hpp"
#include "desktop/backends/audio/wav_reader.hpp"
#include "desktop/bindings/player/audio_clip_loader.hpp"
#include "desktop/bindings/player/sound_file_recorder.hpp"
#include "platform/asset_database.hpp"
#include "platform/audio_listener.hpp"
#include "platform/audio_source.hpp"
#include "platform/file_system.hpp"
#include "platform/game_object.hpp"
#include "player_test_support.hpp"

namespace brindle::player::testing {
namespace {

// Plays generated tones through a whole player and checks what comes out of its mixer. A tone is
// encoded as WAV bytes, held in memory, decoded by the real clip loader and given to a source in a
// small scene that also has a listener. Tests move time on by running frames, 60 to the second, so
// positions can be compared with frame counts. Loudness is read from the player's tap, while the
// last test reads a recorded file back instead.
class MemorySource : public AssetSource {
  public:
    std::map<std::string, std::vector<uint8_t>> files;
    // A path that was never stored gives nullopt; a stored one gives a copy of its bytes, so the
    // map keeps its own.
    std::optional<std::vector<uint8_t>> readBytes(const std::string& path) override {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    }
    std::string describe() const override { return "memory"; }
};

// A 440 Hz tone of `seconds` at 22.05 kHz mono, as WAV bytes.
std::vector<uint8_t> toneWav(double seconds) {
    audio::DecodedAudio tone{.name = "tone", .sampleRate = 22050, .channels = 1, .samples = {}};
    // The cast drops a part frame: 0.25 s is 5512.5 frames and becomes 5512.
    const auto frames = static_cast<size_t>(seconds * tone.sampleRate);
    // Half scale gives a peak of 0.5, which the loudness threshold of 0.3 and the RMS of 0.354
    // further down depend on.
    for (size_t i = 0; i < frames; ++i)
        tone.samples.push_back(
            0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * double(i) / 22050)));
    std::vector<std::byte> bytes = audio::encodeWav(tone);
    std::vector<uint8_t> out(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<uint8_t>(bytes[i]);
    return out;
}

class AudioPlayback : public PlayerTest {
  protected:
    // The bytes must be in the source before the load asks for them. A failed load is reported
    // here and gives a null clip, so a test that dereferences the result has to check it first.
    std::shared_ptr<AudioClip> loadTone(double seconds) {
        source.files["sounds/tone.wav"] = toneWav(seconds);
        registerAudioClipLoader(database);
        auto clip = database.load<AudioClip>("sounds/tone.wav", source);
        EXPECT_TRUE(clip) << clip.error().message;
        return clip ? clip.value() : nullptr;
    }
    // Play on awake is off so that playback begins at the test's own play() call and positions
    // count from there.
    AudioSource& sceneWithSource(std::shared_ptr<AudioClip> clip) {
        loadScene([&](Scene& scene) {
            scene.createObject("Listener").addComponent<AudioListener>();
            auto& s = scene.createObject("Speaker").addComponent<AudioSource>();
            s.setPlayOnAwake(false);
            s.setClip(std::move(clip));
        });
        return *GameObject::find("Speaker")->getComponent<AudioSource>();
    }
    // The loudest sample mixed over the next `count` frames.
    float loudestOver(int count) {
        // Sound mixed before this call is skipped, so only the coming frames are measured.
        player().audioTap().skipToLatest();
        frames(count);
        std::vector<float> buffer(48000 * 2);
        float loudest = 0;
        // One read may not empty the tap, so reading goes on until it returns no frames. Samples
        // are interleaved stereo, hence two floats to a frame and room for 48000 frames in the
        // buffer.
        for (;;) {
            const audio::TapRead read = player().audioTap().read(buffer);
            if (read.frames == 0) break;
            for (size_t i = 0; i < read.frames * 2; ++i) loudest = std::max(loudest, std::fabs(buffer[i]));
        }
        return loudest;
    }

    MemorySource source;
    AssetDatabase database;
};

TEST_F(AudioPlayback, aWavClipLoadsWithItsNameLengthAndSamples) {
    auto clip = loadTone(0.5);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_NEAR(clip->length(), 0.5, 1e-3);
    EXPECT_TRUE(clip->hasSamples());
}

TEST_F(AudioPlayback, aClipThatIsNotAudioIsAnErrorNamingTheFile) {
    // Four bytes are too few for even an Ogg page header, so decoding has to fail.
    source.files["sounds/bad.ogg"] = {1, 2, 3, 4};
    registerAudioClipLoader(database);
    auto clip = database.load<AudioClip>("sounds/bad.ogg", source);
    EXPECT_FALSE(clip);
    EXPECT_NE(clip.error().message.find("sounds/bad.ogg"), std::string::npos) << clip.error().message;
}

TEST_F(AudioPlayback, aSourceStopsPlayingWhenItsClipEnds) {
    AudioSource& speaker = sceneWithSource(loadTone(0.25));
    speaker.play();
    frames(6);  // 0.1 s
    EXPECT_TRUE(speaker.isPlaying());
    // The tolerance is a little more than one frame of 1/60 s, so a start that lands a frame off
    // still passes.
    EXPECT_NEAR(speaker.time(), 0.1, 0.02);
    frames(12);  // 0.3 s in all
    // The clip ended at 0.25 s. Running out also rewinds the source: its time is exactly 0, not
    // the clip's length.
    EXPECT_FALSE(speaker.isPlaying());
    EXPECT_EQ(speaker.time(), 0.0);
}

TEST_F(AudioPlayback, aPlayingSourceIsHeardInTheTap) {
    AudioSource& speaker = sceneWithSource(loadTone(1.0));
    speaker.play();
    // Six frames hold about 44 cycles of the tone, so its peaks are among them; 0.3 leaves room
    // for some loss below 0.5.
    EXPECT_GT(loudestOver(6), 0.3f);
}

// Each case turns on one cause of silence alone. The name becomes the test's suffix, so it must be
// unique and valid in a GoogleTest name.
struct SilenceCase {
    const char* name;
    bool mute;
    bool listenerOff;
};

class Silence : public AudioPlayback, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silence, aSourceThatCannotBeHeardLeavesTheTapSilentAndKeepsPlaying) {
    const SilenceCase c = GetParam();
    AudioSource& speaker = sceneWithSource(loadTone(1.0));
    speaker.setMute(c.mute);
    if (c.listenerOff) GameObject::find("Listener")->getComponent<AudioListener>()->setEnabled(false);
    speaker.play();
    EXPECT_EQ(loudestOver(6), 0.0f);
    EXPECT_TRUE(speaker.isPlaying());
    // Six frames are 0.1 s, so a time over 0.05 shows that the position moved on in silence.
    EXPECT_GT(speaker.time(), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Cases, Silence,
                         ::testing::Values(SilenceCase{"muted", true, false},
                                           SilenceCase{"listenerOff", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioPlayback, pauseAndResumeKeepThePosition) {
    AudioSource& speaker = sceneWithSource(loadTone(1.0));
    speaker.play();
    frames(12);
    speaker.pause();
    // About 0.2 s here. If the pause did nothing, the next 30 frames would bring the time to 0.7
    // s, still inside the 1 s clip, so the failure would show as a moved position and not as a
    // clip that ran out.
    const double paused = speaker.time();
    EXPECT_FALSE(speaker.isPlaying());
    frames(30);
    EXPECT_NEAR(speaker.time(), paused, 1e-6);
    speaker.unPause();
    frames(6);
    EXPECT_TRUE(speaker.isPlaying());
    EXPECT_NEAR(speaker.time(), paused + 0.1, 0.02);
}

TEST_F(AudioPlayback, settingTheTimeMovesPlaybackThere) {
    AudioSource& speaker = sceneWithSource(loadTone(1.0));
    speaker.play();
    frames(1);
    // Without the jump, 13 frames would reach only about 0.22 s and the source would still be
    // playing at the end.
    speaker.setTime(0.9);
    EXPECT_NEAR(speaker.time(), 0.9, 0.02);
    frames(12);  // 0.2 s more runs past the end
    EXPECT_FALSE(speaker.isPlaying());
}

// RMS of the left channel between two times of a recording.
double rmsBetween(const audio::DecodedAudio& audio, double from, double to) {
    double sum = 0;
    // Times become frame indices with the end left out: at 48000 Hz, 0.5 to 1.0 is frames 24000 to
    // 47999. The range must hold at least one frame, as its length is the divisor, and must lie
    // inside the recording.
    const auto first = static_cast<size_t>(from * audio.sampleRate),
               last = static_cast<size_t>(to * audio.sampleRate);
    // The left sample of frame i stands at 2 * i, so the audio has to be stereo.
    for (size_t i = first; i < last; ++i) sum += double(audio.samples[2 * i]) * audio.samples[2 * i];
    return std::sqrt(sum / double(last - first));
}

TEST_F(AudioPlayback, aSoundFileHoldsWhatWasPlayedOnTheMixersClockEvenAcrossAStall) {
    const std::string file = ::testing::TempDir() + "recording.wav";
    AudioSource& speaker = sceneWithSource(loadTone(3.0));
    {
        // The recorder exists before play(), so the tone starts at the beginning of the recording.
        // Its block closes before the file is read back.
        SoundFileRecorder recorder(engine(), player(), file);
        speaker.play();
        frames(30);  // 0.5 s of the tone
        // 2.5 s mixed with no frame to read them: the tap keeps the newest 2 s.
        player().audioDevice().advance(2.5);
        frames(30);  // the tone ends at 3 s, then 0.5 s of nothing
    }
    const auto bytes = FileSystem::readBytes(file);
    ASSERT_TRUE(bytes);
    auto recorded = audio::decodeWav(std::as_bytes(std::span(*bytes)), "recording", {});
    ASSERT_TRUE(recorded.ok()) << recorded.error().message;
    const audio::DecodedAudio& wav = recorded.value();
    ASSERT_TRUE(wav.isMixFormat());
    // 0.5 + 2.5 + 0.5 s make 3.5 s. When the stall ends, 3 s have been mixed and the tap reaches
    // back only to 1 s, so the stretch from 0.5 to 1 s is lost.
    EXPECT_NEAR(wav.lengthSeconds(), 3.5, 1.0 / 60) << "every frame mixed while recording has its place";
    // The tone's RMS is 0.5 / sqrt(2); the lost half second is silence, in its place.
    EXPECT_NEAR(rmsBetween(wav, 0.05, 0.45), 0.354, 0.01);
    // Each window stays 0.05 s, or three frames, inside its stretch, so an edge that falls a frame
    // off does not spoil the result.
    EXPECT_EQ(rmsBetween(wav, 0.55, 0.95), 0.0);
    EXPECT_NEAR(rmsBetween(wav, 1.05, 2.95), 0.354, 0.01);
    EXPECT_EQ(rmsBetween(wav, 3.05, 3.45), 0.0);
}

}  // namespace
}  // namespace brindle::player::testing
