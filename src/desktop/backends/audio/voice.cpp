/*
 * Adds one voice's clip samples to a shared mix buffer in runs, each ending where the request or
 * the clip ends, so a short looping clip can wrap several times in one call.
 */
#include "voice.hpp"

#include <algorithm>

namespace brindle::audio {

void Voice::mixInto(float* out, std::size_t frames, bool audible) noexcept {
    const std::size_t clipFrames = clip != nullptr ? clip->frames() : 0;
    // Without this, a looping clip of zero frames would give runs of length 0 and the loop would
    // never end.
    if (clipFrames == 0) playback = VoicePlayback::Stopped;
    const bool heard = audible && !muted && volume > 0.0f;
    while (frames > 0 && playback == VoicePlayback::Playing) {
        // `position` must not exceed `clipFrames` here, or the unsigned subtraction wraps.
        const std::size_t run = std::min(frames, clipFrames - position);
        if (heard) {
            const float* source = clip->samples.data() + position * kMixChannels;
            for (std::size_t i = 0; i < run * kMixChannels; ++i) out[i] += source[i] * volume;
        }
        position += run;
        out += run * kMixChannels;
        frames -= run;
        if (position == clipFrames) {
            position = 0;
            if (!looping) playback = VoicePlayback::Stopped;
        }
    }
}

}  // namespace brindle::audio
