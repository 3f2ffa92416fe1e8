// One voice as the audio thread sees it: which clip, where in it, and how it sounds. Only the
// mixer's render path touches a `Voice`; the main thread talks to it through mixer commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio_format.hpp"

namespace brindle::audio {

enum class VoicePlayback : std::uint8_t { Stopped, Playing, Paused };

struct Voice {
    const DecodedAudio* clip = nullptr;  // kept alive by the mixer's main-thread side
    std::size_t position = 0;            // in frames of the clip
    VoicePlayback playback = VoicePlayback::Stopped;
    bool muted = false;
    bool looping = false;
    float volume = 1.0f;

    // Adds `frames` interleaved stereo frames of this voice to `out` and moves the position on.
    // With `audible` false (listener off) or the voice muted, only the position moves. A voice
    // that is not looping stops at the end of its clip and returns to position 0.
    void mixInto(float* out, std::size_t frames, bool audible) noexcept;
};

}  // namespace brindle::audio
