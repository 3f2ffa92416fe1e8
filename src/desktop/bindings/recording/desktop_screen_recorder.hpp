// The engine's screen recorder on the desktop: MP4 files made by brindle_video from the player's
// camera read-back and the mixer's tap.
//
// Recordings are written into the temporary cache folder ("recordings/Brindle-<time>.mp4"), from
// where the gallery save takes them. The camera input records what the screen's cameras drew
// before the interface was drawn over it (read back through pixel-buffer objects, so the frame
// loop never waits for the GPU); its camera list names the camera the scene means, and on the
// desktop every camera drawing to the screen is in the picture. The audio input records the
// mixer's whole output, which is what the scene's one listener hears; the mixer's tap has one
// reader, so one audio input runs at a time (a second is refused while the first lives).
//
// A frame size that is odd is recorded one pixel smaller (H.264 needs even sizes). Everything runs
// on the main thread except the encoding, which is the recorder's own thread; finishing answers in
// the Events phase of the frame after the file is closed.
#pragma once

#include "desktop/bindings/player/player.hpp"
#include "platform/engine.hpp"
#include "platform/screen_recorder.hpp"

namespace brindle::recording {

class DesktopScreenRecorder final : public ScreenRecorder {
  public:
    // Inputs still alive when the recorder goes (in a scene unloaded later) stop feeding then.
    DesktopScreenRecorder(Engine& engine, player::DesktopPlayer& player)
        : engine_(engine), link_(std::make_shared<PlayerLink>(PlayerLink{&player, false})) {}
    ~DesktopScreenRecorder() override { link_->player = nullptr; }
    DesktopScreenRecorder(const DesktopScreenRecorder&) = delete;
    DesktopScreenRecorder& operator=(const DesktopScreenRecorder&) = delete;

    // What the inputs share with the recorder: the player while it is there.
    struct PlayerLink {
        player::DesktopPlayer* player;
        bool audioInputLive;
    };

    Result<std::shared_ptr<Mp4Recording>> createMp4Recorder(const Mp4RecorderSettings& settings) override;
    Result<std::unique_ptr<RecordingInput>> createCameraInput(std::shared_ptr<Mp4Recording> recorder,
                                                              std::shared_ptr<const RealtimeClock> clock,
                                                              std::vector<Ref<Camera>> cameras) override;
    Result<std::unique_ptr<RecordingInput>> createAudioInput(std::shared_ptr<Mp4Recording> recorder,
                                                             std::shared_ptr<const RealtimeClock> clock,
                                                             Ref<AudioListener> listener) override;

  private:
    Engine& engine_;
    std::shared_ptr<PlayerLink> link_;
    int madeThisSecond_ = 0;
    long long lastSecond_ = 0;
};

}  // namespace brindle::recording
