// The record button: records what one camera draws and what one listener hears into an MP4 video,
// and when the recording stops, saves the video into the photo gallery and says for 2 seconds
// whether it was kept.
//
// One button toggles recording (`recordVideo`, passing its own animator, whose "rec" flag is true
// while recording); `CancelRec` only stops. Each recording keeps the screen size and the audio
// output format of its start. A new recording may start while the last one is still being
// finished or saved: each finish saves its own file.
//
// A recording that could not be kept (the recorder failed before the file was complete) shows the
// failure notice rather than nothing, so the user knows the video is not in the gallery; a
// recorder or input that cannot be made stops the start with a log line.
#pragma once

#include <memory>
#include <string>

#include "platform/audio_listener.hpp"
#include "platform/camera.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "platform/screen_recorder.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

class Animator;

class RecordScreenVideo : public Component {
  public:
    static constexpr int kFrameRate = 30;
    static constexpr std::int64_t kVideoBitRate = 5909760;
    static constexpr int kKeyFrameInterval = 3;
    static constexpr double kNoticeSeconds = 2.0;
    static constexpr const char* kRecFlag = "rec";
    static constexpr const char* kSavedText = "Video has been saved";
    static constexpr const char* kFailedText = "Video has fail to saved";
    static constexpr const char* kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    bool recording = false;
    Ref<GameObject> notif;
    Ref<ui::Text> notifText;
    std::string videoFilePath;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channelCount = 0;

    void recordVideo(Animator* gm);
    void CancelRec(Animator* gm);
    void StartRecording();
    // Returns at once; the file is finished, then saved, in later frames.
    void StopRecording();
    Routine SaveVideoPrompt();
    Routine SaveVideo();
    Routine NotifController(bool ShowNotif);

    static void describe(ClassBuilder<RecordScreenVideo>& c);

  private:
    Routine finishRecording(std::shared_ptr<Mp4Recording> recorder);

    Ref<Camera> _Camera;
    Ref<AudioListener> _Listener;
    std::shared_ptr<Mp4Recording> videoRecorder;
    std::unique_ptr<RecordingInput> cameraInput;
    std::unique_ptr<RecordingInput> audioInput;
};

}  // namespace brindle
