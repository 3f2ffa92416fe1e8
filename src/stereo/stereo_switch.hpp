// The part of the stereo switch both scenes share. A press flips the scene's mode flag at once;
// the view follows two frames later: one frame after the XR device is loaded by name, one more
// after XR is switched on or off. The engine's answer to the load is logged, never waited on:
// the view changes whatever the XR state is.
//
//   Routine ShareARmenu::SwitcherXRSettings(bool isEnabled, std::string deviceName) {
//       co_await switchXRDevice(isEnabled, deviceName);
//       isEnabled ? CameraGlass() : NormalCam();
//   }
//
// Each press runs its own routine, so presses less than two frames apart interleave and the last
// routine to finish sets the view.
#pragma once

#include <string>

#include "platform/routine.hpp"

namespace brindle {

// The device the stereo view loads, and the one that leaves it.
inline constexpr const char* kStereoXRDevice = "vuforia";
inline constexpr const char* kNoXRDevice = "none";

// The device name a press asks for: the stereo device when the mode is being switched on.
inline const char* stereoDeviceFor(bool on) {
    return on ? kStereoXRDevice : kNoXRDevice;
}

// Loads `deviceName`, waits a frame, switches XR on or off, waits a frame.
Routine switchXRDevice(bool isEnabled, std::string deviceName);

}  // namespace brindle
