// A screen recorder for tests: it records what is asked of it in order (recorders made, inputs
// made and disposed) and answers each finish when the test says so.
//
//   auto fake = std::make_unique<testing::FakeScreenRecorder>();
//   testing::FakeScreenRecorder& recorder = *fake;
//   engine.services().setRecorder(std::move(fake));
//   ... recorder.recordings[0]->answer.complete(std::string("/tmp/a.mp4"));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/screen_recorder.hpp"

namespace brindle::testing {

class FakeScreenRecorder final : public ScreenRecorder {
  public:
    struct Recording final : Mp4Recording {
        Recording(Mp4RecorderSettings s, std::vector<std::string>& log) : settings(s), log_(log) {}
        Async<Result<std::string>> finishWriting() override {
            log_.push_back("finish");
            return answer;
        }
        Mp4RecorderSettings settings;
        Async<Result<std::string>> answer;

      private:
        std::vector<std::string>& log_;
    };

    Result<std::shared_ptr<Mp4Recording>> createMp4Recorder(const Mp4RecorderSettings& settings) override;
    Result<std::unique_ptr<RecordingInput>> createCameraInput(std::shared_ptr<Mp4Recording> recorder,
                                                              std::shared_ptr<const RealtimeClock> clock,
                                                              std::vector<Ref<Camera>> cameras) override;
    Result<std::unique_ptr<RecordingInput>> createAudioInput(std::shared_ptr<Mp4Recording> recorder,
                                                             std::shared_ptr<const RealtimeClock> clock,
                                                             Ref<AudioListener> listener) override;

    // "recorder", "camera input", "audio input", "camera input disposed", ..., "finish".
    std::vector<std::string> log;
    std::vector<std::shared_ptr<Recording>> recordings;
    // The clocks the inputs were given: one per recording when both inputs share theirs.
    std::vector<const RealtimeClock*> clocks;
};

}  // namespace brindle::testing
