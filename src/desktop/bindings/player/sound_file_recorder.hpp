// Records everything the player's mixer plays into a WAV file (48 kHz stereo, 32-bit float), for
// tests and content authors: `brindle --audio-out FILE.wav`.
//
// It reads the mixer's tap with a cursor of its own, so a screen recording may read the same tap
// at the same time. The tap is drained after each frame's mixing (clock-driven headless runs mix
// there; a sound card mixes on its own thread and the tap holds two seconds between frames); the
// whole run is kept in memory (about 23 MB a minute) and written once, atomically, by finish()
// at the end of the run (or, failures only logged, when a recorder never finished is destroyed). The file
// starts with the first frame mixed after the recorder is made (the application makes it with the player,
// before the first frame), and frames a long stall let the tap overwrite are written as silence, so that a
// time in the file is the same time on the mixer's clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "desktop/backends/audio/audio_tap.hpp"
#include "platform/engine.hpp"

namespace brindle::player {

class DesktopPlayer;

class SoundFileRecorder {
  public:
    // The player must outlive the recorder.
    SoundFileRecorder(Engine& engine, DesktopPlayer& player, std::string path);
    SoundFileRecorder(const SoundFileRecorder&) = delete;
    SoundFileRecorder& operator=(const SoundFileRecorder&) = delete;
    // Writes the file unless finish() did (a failure is logged).
    ~SoundFileRecorder();

    // Writes the file with what was played until now, once: an error says it could not be
    // written (the disk full, the folder gone or not writable). Later calls change nothing.
    Status<> finish();

  private:
    // Copies what the mixer has played since the last call.
    void drain();

    audio::AudioTap& tap_;
    std::string path_;
    audio::TapCursor cursor_;
    std::uint64_t firstFrame_ = 0;  // the tap's frame count when recording started
    std::vector<float> samples_;
    std::vector<float> buffer_;
    HookSubscription hook_;
    bool finished_ = false;
};

}  // namespace brindle::player
