/*
 * Voices live in a map ordered by id: startVoice adds one, and advance moves it on by the seconds
 * passed in and erases it once a non-looping clip is over. An id that has ended or was stopped is
 * simply not found, so the per-voice setters ignore it and the queries answer false or 0. What can
 * be heard is not stored but worked out from voice and listener state when audibleClips is called.
 */
#include "platform/clock_audio_device.hpp"

#include <cmath>

namespace brindle {

VoiceId ClockAudioDevice::startVoice(std::shared_ptr<AudioClip> clip, VoiceSettings settings) {
    // Keeps every stored clip non-null, which the later clip-> calls rely on; ids count up from 1,
    // so 0 means no voice.
    if (!clip) return 0;
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{std::move(clip), settings, 0, false};
    return id;
}

void ClockAudioDevice::pauseVoice(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void ClockAudioDevice::resumeVoice(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void ClockAudioDevice::setVoiceSettings(VoiceId voice, VoiceSettings settings) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

bool ClockAudioDevice::isVoicePlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

double ClockAudioDevice::voicePosition(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void ClockAudioDevice::setVoicePosition(VoiceId voice, double seconds) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.position = std::fmax(0.0, std::fmin(seconds, it->second.clip->length()));
}

void ClockAudioDevice::setListenerEnabled(ObjectId listener, bool enabled) {
    // Slot in the high half, generation in the low: index 2, generation 5 gives 0x200000005, so a
    // reused slot is a different listener.
    uint64_t key = (uint64_t{listener.index} << 32) | listener.generation;
    if (enabled) {
        enabledListeners_.insert(key);
    } else {
        enabledListeners_.erase(key);
    }
}

std::vector<AudibleClip> ClockAudioDevice::audibleClips() const {
    std::vector<AudibleClip> out;
    if (enabledListeners_.empty() || listenerPaused_ || listenerVolume_ <= 0) return out;
    for (const auto& [id, v] : voices_)
        if (!v.paused && !v.settings.mute && v.settings.volume > 0)
            out.push_back({v.clip->name(), v.position, v.settings.volume * listenerVolume_});
    return out;
}

// Only a paused listener freezes all voices; with zero volume or no enabled listener they still
// run on, unheard.
void ClockAudioDevice::advance(double seconds) {
    if (listenerPaused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        v.position += seconds;
        const double length = v.clip->length();
        if (v.position < length) {
            ++it;
        } else if (v.settings.loop) {
            // Keeps the overshoot: a 2 s clip at 1.5 s advanced by 3 s reaches 4.5 and wraps to
            // 0.5. A zero length is caught first because fmod by zero gives NaN.
            v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

}  // namespace brindle
