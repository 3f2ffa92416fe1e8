// The engine's XR settings: which XR device is loaded, by name, and whether XR is on. The stereo
// viewer mode asks for its device by name before it changes the view, and for "none" when it
// leaves the mode.
//
//   Status<> loaded = XRSettings::current().loadDeviceByName("vuforia");
//   XRSettings::current().setEnabled(true);
//
// A device that cannot be loaded leaves the one loaded before in place. The stereo view itself is
// scene content (the two eye images), so a device only has to load: none of them draws.
//
// What is installed: the XR slot of the current engine's Services; a fresh engine has a
// RecordingXRSettings, which loads any name and keeps the order of the requests. The desktop
// application installs its own devices (desktop/bindings/xr).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace brindle {

class XRSettings {
  public:
    // The name of the device that is loaded when nothing else is.
    static constexpr const char* kNoDevice = "none";

    virtual ~XRSettings() = default;
    virtual Status<> loadDeviceByName(std::string_view deviceName) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual const std::string& loadedDeviceName() const = 0;
    virtual bool enabled() const = 0;

    // The current engine's XR settings (Services::xr()).
    static XRSettings& current();
};

class RecordingXRSettings final : public XRSettings {
  public:
    Status<> loadDeviceByName(std::string_view deviceName) override {
        loads.emplace_back(deviceName);
        loaded_ = std::string(deviceName);
        return {};
    }
    void setEnabled(bool enabled) override {
        switches.push_back(enabled);
        enabled_ = enabled;
    }
    const std::string& loadedDeviceName() const override { return loaded_; }
    bool enabled() const override { return enabled_; }

    std::vector<std::string> loads;  // every requested name, in order
    std::vector<bool> switches;      // every setEnabled, in order

  private:
    std::string loaded_ = kNoDevice;
    bool enabled_ = false;
};

}  // namespace brindle
