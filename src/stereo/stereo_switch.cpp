/*
 * Changes the XR device, then its enabled state a frame later, as a coroutine that callers await.
 */
#include "stereo/stereo_switch.hpp"

#include "base/log.hpp"
#include "platform/xr_settings.hpp"

namespace brindle {

// The name is taken by value, so the coroutine's frame owns its copy.
Routine switchXRDevice(bool isEnabled, std::string deviceName) {
    if (Status<> loaded = XRSettings::current().loadDeviceByName(deviceName); !loaded)
        logWarning("stereo view: " + loaded.error().message);
    co_await nextFrame();
    XRSettings::current().setEnabled(isEnabled);
    co_await nextFrame();
}

}  // namespace brindle
