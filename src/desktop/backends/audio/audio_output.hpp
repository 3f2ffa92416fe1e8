// Connects a Mixer to the sound card, or to the engine's clock when there is none.
//
// On construction it tries to open an SDL2 playback device (float32, 48 kHz, stereo) whose
// callback calls `Mixer::render` on SDL's audio thread. If that is not wanted (headless runs on
// a virtual clock ask for `useDevice = false`) or no device opens, it stays in the clock-driven
// mode: each `advance(seconds)` renders that much audio on the caller's thread, so playback and
// the recorder tap follow the engine's time. With a device, `advance` does nothing: the sound
// card sets the pace.
//
// The Mixer must outlive the AudioOutput; the device is closed (and its callback finished) in the
// destructor. Not done here: choosing among several devices, reopening after a device is lost.
#pragma once

#include <cstdint>
#include <string>

#include "mixer.hpp"

namespace brindle::audio {

enum class OutputMode { Device, ClockDriven };

struct AudioOutputConfig {
    bool useDevice = true;
    int bufferFrames = 1024;  // a device block: about 21 ms at 48 kHz
};

class AudioOutput {
  public:
    explicit AudioOutput(Mixer& mixer, AudioOutputConfig config = {});
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    OutputMode mode() const { return device_ != 0 ? OutputMode::Device : OutputMode::ClockDriven; }
    // In the device mode, the name of SDL's audio driver; otherwise why there is no device.
    const std::string& description() const { return description_; }

    // Clock-driven mode: renders `seconds` of audio now. Device mode: nothing.
    void advance(double seconds);

  private:
    void openDevice(const AudioOutputConfig& config);

    Mixer& mixer_;
    std::uint32_t device_ = 0;
    bool audioSubsystemStarted_ = false;
    std::string description_;
};

}  // namespace brindle::audio
