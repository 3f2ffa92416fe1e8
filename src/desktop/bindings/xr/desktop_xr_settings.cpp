/*
 * Keeps which XR device is loaded and whether XR is on, as plain state with log lines; switching
 * on depends on a device having been loaded before.
 */
#include "desktop/bindings/xr/desktop_xr_settings.hpp"

#include "base/log.hpp"

namespace brindle {

Status<> DesktopXRSettings::loadDeviceByName(std::string_view deviceName) {
    if (deviceName != kNoDevice && deviceName != kStereoDevice)
        return Error{"no XR device named '" + std::string(deviceName) + "'"};
    loaded_ = std::string(deviceName);
    // Unloading the device ends XR with it.
    if (loaded_ == kNoDevice) enabled_ = false;
    logInfo("XR: device '" + loaded_ + "' loaded");
    return {};
}

void DesktopXRSettings::setEnabled(bool enabled) {
    // Only switching on is guarded; switching off works with or without a device.
    if (enabled && loaded_ == kNoDevice) {
        logWarning("XR: cannot be enabled without a device");
        return;
    }
    enabled_ = enabled;
}

}  // namespace brindle
