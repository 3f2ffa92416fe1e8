// The audio device: voices that play clips, and the listener that hears them.
//
// AudioSource and AudioListener drive it; a backend implements it. ClockAudioDevice is what
// headless runs get when nothing else is installed: it plays on the virtual clock and produces
// no sound. The desktop mixer installs itself with ScopedAudioDevice.
//
// A voice plays from startVoice() until stopVoice(), or until its clip ends when it does not
// loop. A paused voice keeps its position and does not count as playing. Sound is heard only
// while a listener is enabled (and the listener is not paused).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_clip.hpp"
#include "platform/object.hpp"

namespace brindle {

using VoiceId = uint64_t;  // 0: no voice

struct VoiceSettings {
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
};

// A clip that can be heard now (playing, not muted, with a listener on).
struct AudibleClip {
    std::string clipName;
    double position = 0;
    float volume = 1.0f;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual VoiceId startVoice(std::shared_ptr<AudioClip> clip, VoiceSettings settings) = 0;
    virtual void stopVoice(VoiceId voice) = 0;
    virtual void pauseVoice(VoiceId voice) = 0;
    virtual void resumeVoice(VoiceId voice) = 0;
    virtual void setVoiceSettings(VoiceId voice, VoiceSettings settings) = 0;
    // True from start to end, except while paused.
    virtual bool isVoicePlaying(VoiceId voice) const = 0;
    // Seconds into the clip; 0 for a voice that has ended.
    virtual double voicePosition(VoiceId voice) const = 0;
    virtual void setVoicePosition(VoiceId voice, double seconds) = 0;

    virtual void setListenerEnabled(ObjectId listener, bool enabled) = 0;
    virtual void setListenerVolume(float volume) = 0;
    virtual float listenerVolume() const = 0;
    virtual void setListenerPaused(bool paused) = 0;
    virtual bool listenerPaused() const = 0;

    virtual std::vector<AudibleClip> audibleClips() const = 0;

    // The installed device, else the current engine's ClockAudioDevice.
    static AudioDevice& current();
};

// Installs a device for its lifetime (the previous one comes back after).
class ScopedAudioDevice {
  public:
    explicit ScopedAudioDevice(AudioDevice& device);
    ~ScopedAudioDevice();
    ScopedAudioDevice(const ScopedAudioDevice&) = delete;
    ScopedAudioDevice& operator=(const ScopedAudioDevice&) = delete;

  private:
    AudioDevice* previous_;
};

}  // namespace brindle
