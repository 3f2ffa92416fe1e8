// Recording the screen into an MP4 video: the recorder, the real-time clock its inputs stamp
// pictures and sound with, and the two inputs that feed it.
//
// A recording is made of one recorder and its inputs. The inputs deliver on their own schedule
// from when they are made until they are destroyed (destroying an input is disposing of it); the
// component that records does nothing per frame. Finishing answers on the main thread with the
// path of the finished file, or an error when no file could be kept (a full disk, an encoder that
// failed before a single picture was written).
//
//   auto recorder = ScreenRecorder::current().createMp4Recorder({.width = w, .height = h, ...});
//   auto clock = std::make_shared<RealtimeClock>();
//   auto pictures = ScreenRecorder::current().createCameraInput(*recorder, clock, {camera});
//   auto sound = ScreenRecorder::current().createAudioInput(*recorder, clock, listener);
//   ...
//   sound.reset(); pictures.reset();
//   Result<std::string> path = co_await recorder.value()->finishWriting();
//
// What is installed: the recorder slot of the current engine's Services; a fresh engine has an
// UnavailableScreenRecorder, which refuses to record. The desktop player's recorder writes H.264
// and AAC of what the screen's cameras drew (before the interface) and what the mixer played.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace brindle {

class AudioListener;
class Camera;

struct Mp4RecorderSettings {
    int width = 0;
    int height = 0;
    int frameRate = 30;
    int sampleRate = 48000;
    int channelCount = 2;
    std::int64_t videoBitRate = 0;  // bits per second
    int keyFrameInterval = 0;       // seconds between key frames
};

// Seconds since it was made, on the machine's steady clock; shared by a recording's inputs.
class RealtimeClock {
  public:
    using Clock = std::chrono::steady_clock;
    RealtimeClock() : start_(Clock::now()) {}
    double seconds() const { return secondsAt(Clock::now()); }
    double secondsAt(Clock::time_point t) const { return std::chrono::duration<double>(t - start_).count(); }

  private:
    Clock::time_point start_;
};

class Mp4Recording {
  public:
    virtual ~Mp4Recording() = default;
    // Ends the recording now and closes the file; asked again, it gives the same answer.
    virtual Async<Result<std::string>> finishWriting() = 0;
};

// An input feeding a recording; it stops when destroyed.
class RecordingInput {
  public:
    virtual ~RecordingInput() = default;
};

class ScreenRecorder {
  public:
    virtual ~ScreenRecorder() = default;
    virtual Result<std::shared_ptr<Mp4Recording>> createMp4Recorder(const Mp4RecorderSettings& settings) = 0;
    // Commits one picture of what `cameras` draw per rendered frame.
    virtual Result<std::unique_ptr<RecordingInput>> createCameraInput(
        std::shared_ptr<Mp4Recording> recorder, std::shared_ptr<const RealtimeClock> clock,
        std::vector<Ref<Camera>> cameras) = 0;
    // Commits the sound `listener` hears: the application's mixed output.
    virtual Result<std::unique_ptr<RecordingInput>> createAudioInput(
        std::shared_ptr<Mp4Recording> recorder, std::shared_ptr<const RealtimeClock> clock,
        Ref<AudioListener> listener) = 0;

    // The current engine's recorder (Services::recorder()).
    static ScreenRecorder& current();
};

class UnavailableScreenRecorder final : public ScreenRecorder {
  public:
    Result<std::shared_ptr<Mp4Recording>> createMp4Recorder(const Mp4RecorderSettings&) override {
        return Error{"this engine has no screen recorder"};
    }
    Result<std::unique_ptr<RecordingInput>> createCameraInput(std::shared_ptr<Mp4Recording>,
                                                              std::shared_ptr<const RealtimeClock>,
                                                              std::vector<Ref<Camera>>) override {
        return Error{"this engine has no screen recorder"};
    }
    Result<std::unique_ptr<RecordingInput>> createAudioInput(std::shared_ptr<Mp4Recording>,
                                                             std::shared_ptr<const RealtimeClock>,
                                                             Ref<AudioListener>) override {
        return Error{"this engine has no screen recorder"};
    }
};

}  // namespace brindle
