// AudioSource: plays one clip at a time through the audio device.
//
// With playOnAwake it starts its clip each time it becomes active and enabled; becoming inactive
// or disabled stops it. play() starts the clip from the beginning, also when it is already
// playing. pause() keeps the position for unPause(); a paused source is not playing. mute keeps
// the clip running silently. Changing the clip stops the current one.
#pragma once

#include <memory>

#include "platform/audio_clip.hpp"
#include "platform/audio_device.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class AudioSource final : public Component {
  public:
    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    float volume() const { return volume_; }
    void setVolume(float volume);

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    double time() const;
    void setTime(double seconds);

    static void describe(ClassBuilder<AudioSource>& c);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    VoiceSettings settings() const { return {loop_, mute_, volume_}; }
    void pushSettings();

    std::shared_ptr<AudioClip> clip_;
    bool playOnAwake_ = true;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    VoiceId voice_ = 0;
};

}  // namespace brindle
