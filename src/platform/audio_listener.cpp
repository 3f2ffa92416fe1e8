/*
 * Passes the listener's state on to the current audio device. Volume and pause are static and live
 * in the device, so this component keeps no copy of them. Enabling and disabling send the
 * component's id, which lets the device tell listeners apart.
 */
#include "platform/audio_listener.hpp"

#include <algorithm>

#include "platform/audio_device.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

float AudioListener::volume() {
    return AudioDevice::current().listenerVolume();
}
void AudioListener::setVolume(float volume) {
    // Values outside 0..1 are clamped, so 1.5 reaches the device as 1.
    AudioDevice::current().setListenerVolume(std::clamp(volume, 0.0f, 1.0f));
}
bool AudioListener::pause() {
    return AudioDevice::current().listenerPaused();
}
void AudioListener::setPause(bool paused) {
    AudioDevice::current().setListenerPaused(paused);
}

void AudioListener::onEnable() {
    AudioDevice::current().setListenerEnabled(id(), true);
}
void AudioListener::onDisable() {
    AudioDevice::current().setListenerEnabled(id(), false);
}

void AudioListener::describe(ClassBuilder<AudioListener>& c) {
    c.property<bool>("enabled", &AudioListener::enabled, &AudioListener::setEnabled);
}

}  // namespace brindle
