// The audio device: voices that play clips, and the listener that hears them.
//
// AudioSource and AudioListener drive it; a backend implements it.
//
// What is installed: the audio slot of the current engine's Services, which current() reads (the
// desktop player's mixer device while a player runs); a fresh engine has a ClockAudioDevice,
// which the engine advances on the frame clock and which produces no sound.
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

// The format sound leaves the device in: the output sample rate and the speaker mode as a
// channel count (1 mono, 2 stereo).
struct AudioOutputFormat {
    int sampleRate = 48000;
    int channelCount = 2;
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

    // The desktop mixer's 48 kHz stereo unless a device says otherwise; the clock device, which
    // has no output, reports that too, so recordings in tests are made as on the desktop.
    virtual AudioOutputFormat outputFormat() const { return {}; }

    // The current engine's device (Services::audio()).
    static AudioDevice& current();
};

}  // namespace brindle
