/*
 * Looks the device up through the current engine on each call.
 */
#include "platform/audio_device.hpp"

#include "platform/engine.hpp"

namespace brindle {

AudioDevice& AudioDevice::current() {
    return Engine::current().services().audio();
}

}  // namespace brindle
