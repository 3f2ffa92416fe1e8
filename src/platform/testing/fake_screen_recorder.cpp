/*
 * Hands out recordings and inputs that write their steps into the recorder's one log, so a test
 * can check the order across all of them.
 */
#include "platform/testing/fake_screen_recorder.hpp"

namespace brindle::testing {

namespace {

// Logs its name when made and again when destroyed. It holds the recorder's log by reference, so
// it must be destroyed before the recorder is.
class LoggedInput final : public RecordingInput {
  public:
    LoggedInput(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {
        log_.push_back(name_);
    }
    ~LoggedInput() override { log_.push_back(name_ + " disposed"); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

}  // namespace

Result<std::shared_ptr<Mp4Recording>> FakeScreenRecorder::createMp4Recorder(
    const Mp4RecorderSettings& settings) {
    log.push_back("recorder");
    // The list shares ownership with the caller, so a test can still complete the recording's
    // answer after the caller has dropped it.
    recordings.push_back(std::make_shared<Recording>(settings, log));
    return std::shared_ptr<Mp4Recording>(recordings.back());
}

Result<std::unique_ptr<RecordingInput>> FakeScreenRecorder::createCameraInput(
    std::shared_ptr<Mp4Recording>, std::shared_ptr<const RealtimeClock> clock, std::vector<Ref<Camera>>) {
    // Only the address is kept, for comparing identities; it does not keep the clock alive.
    clocks.push_back(clock.get());
    return std::unique_ptr<RecordingInput>(std::make_unique<LoggedInput>(log, "camera input"));
}

Result<std::unique_ptr<RecordingInput>> FakeScreenRecorder::createAudioInput(
    std::shared_ptr<Mp4Recording>, std::shared_ptr<const RealtimeClock> clock, Ref<AudioListener>) {
    clocks.push_back(clock.get());
    return std::unique_ptr<RecordingInput>(std::make_unique<LoggedInput>(log, "audio input"));
}

}  // namespace brindle::testing
