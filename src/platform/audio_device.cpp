#include "platform/audio_device.hpp"

#include "platform/clock_audio_device.hpp"

namespace brindle {

namespace {
AudioDevice* gInstalled = nullptr;
}

AudioDevice& AudioDevice::current() {
    return gInstalled ? *gInstalled : ClockAudioDevice::engineDefault();
}

ScopedAudioDevice::ScopedAudioDevice(AudioDevice& device) : previous_(gInstalled) {
    gInstalled = &device;
}

ScopedAudioDevice::~ScopedAudioDevice() {
    gInstalled = previous_;
}

}  // namespace brindle
