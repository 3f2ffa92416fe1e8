// The engine's AudioDevice on brindle_audio's Mixer.
//
// Each engine voice is a mixer voice playing the clip's samples, converted once per clip revision
// to the mixer's 48 kHz stereo (clips without samples play as silence of their length). A clip
// already in that format gives its samples over to the mixer's copy (AudioClip::adoptSamples)
// and reads them from there, so the sound is in memory once. Listener:
// sound is heard while at least one AudioListener is enabled and the listener is not paused;
// the listener volume scales every voice. A voice that has ended gives its mixer voice back at
// the next advance() and then answers "not playing, position 0", as the engine expects.
//
// Seeking (setVoicePosition) is done by playing the clip from that sample on: a looping voice
// plays the clip turned round to start there, so its loop stays whole.
//
// advance(seconds) moves clock-driven output on (headless runs: the engine's unscaled frame
// time); with a sound card the device sets the pace and advance only tidies up.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "desktop/backends/audio/audio.hpp"
#include "platform/audio_device.hpp"

namespace brindle::player {

class MixerAudioDevice final : public AudioDevice {
  public:
    // Silent until an AudioListener is enabled.
    explicit MixerAudioDevice(audio::Mixer& mixer, audio::AudioOutput* output = nullptr);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    VoiceId startVoice(std::shared_ptr<AudioClip> clip, VoiceSettings settings) override;
    void stopVoice(VoiceId voice) override;
    void pauseVoice(VoiceId voice) override;
    void resumeVoice(VoiceId voice) override;
    void setVoiceSettings(VoiceId voice, VoiceSettings settings) override;
    bool isVoicePlaying(VoiceId voice) const override;
    double voicePosition(VoiceId voice) const override;
    void setVoicePosition(VoiceId voice, double seconds) override;

    void setListenerEnabled(ObjectId listener, bool enabled) override;
    void setListenerVolume(float volume) override;
    float listenerVolume() const override { return listenerVolume_; }
    void setListenerPaused(bool paused) override;
    bool listenerPaused() const override { return listenerPaused_; }

    std::vector<AudibleClip> audibleClips() const override;

    void advance(double seconds);
    size_t voiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<const audio::DecodedAudio> audio;  // what the mixer voice plays
        audio::VoiceHandle handle{};                       // null once ended and given back
        VoiceSettings settings;
        double offset = 0;  // seconds of the clip before the mixer voice's first sample
    };

    std::shared_ptr<const audio::DecodedAudio> mixAudioOf(const std::shared_ptr<AudioClip>& clip);
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    void applySettings(const Voice& voice);
    void applyListener();
    void releaseEnded();

    struct CachedAudio {
        std::weak_ptr<AudioClip> clip;
        uint32_t revision = 0;
        std::shared_ptr<const audio::DecodedAudio> audio;
    };

    audio::Mixer& mixer_;
    audio::AudioOutput* output_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::unordered_map<uint64_t, CachedAudio> converted_;
    std::set<uint64_t> enabledListeners_;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
};

}  // namespace brindle::player
