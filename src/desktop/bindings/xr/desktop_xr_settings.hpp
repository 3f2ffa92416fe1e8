// The desktop's XR devices: "none" and the phone-holder stereo device "vuforia", which the
// stereo viewer mode loads by name. A desktop has no headset, so neither device draws anything:
// the stereo view is the scene's own pair of eye images. What they keep is the state the mode
// asks for, so that a wrong name or XR switched on without a device shows in the log.
//
//   engine.services().setXr(std::make_unique<DesktopXRSettings>());
//
// An unknown name is refused (the loaded device stays); XR switched on while "none" is loaded
// stays off, with a warning.
#pragma once

#include <string>
#include <string_view>

#include "platform/xr_settings.hpp"

namespace brindle {

class DesktopXRSettings final : public XRSettings {
  public:
    static constexpr const char* kStereoDevice = "vuforia";

    Status<> loadDeviceByName(std::string_view deviceName) override;
    void setEnabled(bool enabled) override;
    const std::string& loadedDeviceName() const override { return loaded_; }
    bool enabled() const override { return enabled_; }

  private:
    std::string loaded_ = kNoDevice;
    bool enabled_ = false;
};

}  // namespace brindle
