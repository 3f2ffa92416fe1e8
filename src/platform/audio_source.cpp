/*
 * Stores the playback settings and drives at most one device voice, whose id is voice_; 0 means
 * there is none. play() replaces the voice, stop() gives it up, and the other controls reach the
 * device only while an id is held. The setters for loop, mute and volume store the value first,
 * then push all three, so a value set without a voice takes effect at the next play().
 */
#include "platform/audio_source.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/game_object.hpp"

namespace brindle {

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its voice playing.
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    pushSettings();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    pushSettings();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    pushSettings();
}

void AudioSource::pushSettings() {
    if (voice_) AudioDevice::current().setVoiceSettings(voice_, settings());
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        logWarning("audio source on '" + gameObject().path() + "' cannot play while disabled or inactive");
        return;
    }
    // The old voice is stopped first, since overwriting its id would leave it playing with nothing
    // to stop it. Without a clip the source just ends up stopped.
    stop();
    if (clip_) voice_ = AudioDevice::current().startVoice(clip_, settings());
}

void AudioSource::stop() {
    if (voice_) AudioDevice::current().stopVoice(voice_);
    voice_ = 0;
}

void AudioSource::pause() {
    if (voice_) AudioDevice::current().pauseVoice(voice_);
}

void AudioSource::unPause() {
    if (voice_) AudioDevice::current().resumeVoice(voice_);
}

bool AudioSource::isPlaying() const {
    // voice_ stays set after a clip ends by itself, so the device has to be asked.
    return voice_ && AudioDevice::current().isVoicePlaying(voice_);
}

double AudioSource::time() const {
    return voice_ ? AudioDevice::current().voicePosition(voice_) : 0.0;
}

void AudioSource::setTime(double seconds) {
    if (voice_) AudioDevice::current().setVoicePosition(voice_, seconds);
}

void AudioSource::onEnable() {
    // play() tests isActiveAndEnabled(), so this counts on that being true already when onEnable()
    // runs.
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.property<bool>("enabled", &AudioSource::enabled, &AudioSource::setEnabled)
        .property<std::shared_ptr<AudioClip>>("clip", &AudioSource::clip, &AudioSource::setClip)
        .property<bool>("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake)
        .property<bool>("loop", &AudioSource::loop, &AudioSource::setLoop)
        .property<bool>("mute", &AudioSource::mute, &AudioSource::setMute)
        .property<float>("volume", &AudioSource::volume, &AudioSource::setVolume)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause);
}

}  // namespace brindle
