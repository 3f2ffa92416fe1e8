// An audio device that plays on the frame clock and makes no sound (headless runs and tests).
//
// advance(seconds) moves every playing voice on; a voice that does not loop ends at its clip's
// length, a looping one wraps. The one a fresh engine has in its audio slot is advanced by the
// engine, by each frame's unscaled delta time in the Render phase, as a mixer would consume it.
#pragma once

#include <map>
#include <set>

#include "platform/audio_device.hpp"

namespace brindle {

class ClockAudioDevice final : public AudioDevice {
  public:
    VoiceId startVoice(std::shared_ptr<AudioClip> clip, VoiceSettings settings) override;
    void stopVoice(VoiceId voice) override { voices_.erase(voice); }
    void pauseVoice(VoiceId voice) override;
    void resumeVoice(VoiceId voice) override;
    void setVoiceSettings(VoiceId voice, VoiceSettings settings) override;
    bool isVoicePlaying(VoiceId voice) const override;
    double voicePosition(VoiceId voice) const override;
    void setVoicePosition(VoiceId voice, double seconds) override;

    void setListenerEnabled(ObjectId listener, bool enabled) override;
    void setListenerVolume(float volume) override { listenerVolume_ = volume; }
    float listenerVolume() const override { return listenerVolume_; }
    void setListenerPaused(bool paused) override { listenerPaused_ = paused; }
    bool listenerPaused() const override { return listenerPaused_; }

    std::vector<AudibleClip> audibleClips() const override;

    void advance(double seconds);
    size_t voiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceSettings settings;
        double position = 0;
        bool paused = false;
    };
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::set<uint64_t> enabledListeners_;  // object ids, slot and generation
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
};

}  // namespace brindle
