// The software mixer: a fixed set of voices, each playing one clip, mixed to 48 kHz stereo.
//
// Two sides, two threads. The main thread owns the handles and sends commands (play, stop,
// pause, resume, mute, loop, volume, clip); they are queued and applied by the audio thread at
// the start of its next `render`. The audio thread renders and publishes each voice's state
// (playing, position) through atomics. Until the audio thread has caught up with a voice's last
// command, queries answer what that command implies, so `play(v)` is followed by
// `isPlaying(v) == true` on the main thread at once, as callers expect.
//
// `render(out, frames)` is what a sound device's callback calls; it never allocates, throws, or
// waits for the main thread (if the command queue is busy, commands wait for the next block).
// Without a device, `advance(seconds)` renders that much audio on the calling thread, so playback
// follows the engine's clock (virtual in tests and headless runs). Everything rendered is copied
// to `tap()` for the screen recorder.
//
// Semantics: `play` starts a stopped voice from 0, restarts a playing one from 0, and resumes a
// paused one where it was. `stop` rewinds to 0. A muted voice keeps moving silently, and so do
// all voices while the listener is disabled. Setting a clip stops the voice. Clips must be in the
// mixer's format (see `loadClip`). Not done here: 3D positioning, pitch, streaming from disk.
//
// Usage:
//     Mixer mixer;
//     VoiceHandle v = mixer.createVoice();
//     mixer.setClip(v, loadClip(bytes, "click").clip);
//     mixer.play(v);
//     mixer.advance(1.0 / 60);   // or let an AudioOutput's device pull render()
//     mixer.destroyVoice(v);
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio_format.hpp"
#include "audio_tap.hpp"
#include "voice.hpp"

namespace brindle::audio {

// A voice's slot and generation; a destroyed voice's old handles are refused. Zero is null.
struct VoiceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend constexpr bool operator==(VoiceHandle, VoiceHandle) = default;
    explicit constexpr operator bool() const { return generation != 0; }
};

struct MixerConfig {
    std::size_t maxVoices = 128;
    double tapSeconds = 2.0;
};

class Mixer {
  public:
    explicit Mixer(MixerConfig config = {});
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();

    // ---- main thread ------------------------------------------------------------------------
    // Returns a null handle when all voices are in use.
    VoiceHandle createVoice();
    void destroyVoice(VoiceHandle voice);
    bool isValid(VoiceHandle voice) const;

    // Refuses (returns false) a clip that is not 48 kHz stereo. A null clip empties the voice.
    bool setClip(VoiceHandle voice, std::shared_ptr<const DecodedAudio> clip);
    void play(VoiceHandle voice);
    void stop(VoiceHandle voice);
    void pause(VoiceHandle voice);
    void resume(VoiceHandle voice);
    void setMuted(VoiceHandle voice, bool muted);
    void setLooping(VoiceHandle voice, bool looping);
    void setVolume(VoiceHandle voice, float volume);  // clamped to [0, 1]
    void setListenerEnabled(bool enabled);
    bool listenerEnabled() const { return listenerEnabled_.load(std::memory_order_relaxed); }

    bool isPlaying(VoiceHandle voice) const;
    bool isPaused(VoiceHandle voice) const;
    double positionSeconds(VoiceHandle voice) const;

    // Clock-driven mode: renders `seconds` of audio (carrying fractions of a frame over to the
    // next call) into the tap. Must not be called while a device is pulling `render`.
    void advance(double seconds);

    // ---- audio thread -----------------------------------------------------------------------
    // Mixes `frames` interleaved stereo frames into `out` (overwriting it), clamped to [-1, 1].
    void render(float* out, std::size_t frames) noexcept;

    // ---- any thread (one reader) ------------------------------------------------------------
    AudioTap& tap() { return tap_; }

  private:
    enum class CommandKind : std::uint8_t { SetClip, Play, Stop, Pause, Resume, Mute, Loop, Volume, Release };
    struct Command {
        CommandKind kind;
        std::uint32_t voice;
        const DecodedAudio* clip = nullptr;
        float volume = 0.0f;
        bool flag = false;
    };
    // What the main thread last asked of a voice, and what that implies for queries until the
    // audio thread has applied it.
    struct VoiceSlot {
        std::uint32_t generation = 1;
        bool inUse = false;
        std::shared_ptr<const DecodedAudio> clip;
        std::uint64_t lastCommand = 0;  // sequence number of the voice's newest command
        VoicePlayback expectedPlayback = VoicePlayback::Stopped;
        std::size_t expectedPosition = 0;
    };
    struct PublishedVoice {
        std::atomic<VoicePlayback> playback{VoicePlayback::Stopped};
        std::atomic<std::size_t> position{0};
    };
    struct RetiredClip {
        std::shared_ptr<const DecodedAudio> clip;
        std::uint64_t safeAfter;  // the audio thread no longer uses it once this command is applied
    };

    VoiceSlot* slotFor(VoiceHandle voice);
    const VoiceSlot* slotFor(VoiceHandle voice) const;
    // Brings the slot's expectation up to what the voice is doing now, before a new command.
    VoiceSlot* catchUp(VoiceHandle voice);
    VoicePlayback currentPlayback(const VoiceSlot& slot, std::uint32_t index) const;
    std::size_t currentPosition(const VoiceSlot& slot, std::uint32_t index) const;
    void send(VoiceSlot& slot, const Command& command);
    void retire(std::shared_ptr<const DecodedAudio> clip);
    void freeRetiredClips();
    void applyCommands() noexcept;
    void apply(const Command& command) noexcept;
    void publishVoices() noexcept;

    // Main thread.
    std::vector<VoiceSlot> slots_;
    std::vector<RetiredClip> retired_;
    std::uint64_t commandsSent_ = 0;
    double framesOwed_ = 0.0;
    std::vector<float> advanceBuffer_;

    // Shared.
    std::mutex queueMutex_;
    std::vector<Command> queued_;  // filled by the main thread under queueMutex_
    std::atomic<std::uint64_t> commandsApplied_{0};
    std::atomic<bool> listenerEnabled_{true};
    std::unique_ptr<PublishedVoice[]> published_;
    AudioTap tap_;

    // Audio thread.
    std::vector<Command> applying_;
    std::vector<Voice> voices_;
};

}  // namespace brindle::audio
