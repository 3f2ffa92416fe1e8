/*
 * Turns button presses into recordings and carries each one through to a gallery save and a
 * notice. A start creates a recorder, then a picture and a sound input bound to it; a stop drops
 * the inputs and hands the recorder to a routine that awaits the finished file, stores its path
 * and awaits the save. The recording flag decides whether a press starts or stops, and it changes
 * before either step runs.
 */
#include "capture/record_screen_video.hpp"

#include "base/log.hpp"
#include "capture/notice.hpp"
#include "platform/animator.hpp"
#include "platform/audio_device.hpp"
#include "platform/audio_listener.hpp"
#include "platform/camera.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/gallery.hpp"
#include "platform/screen.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

void RecordScreenVideo::describe(ClassBuilder<RecordScreenVideo>& c) {
    c.field("recording", &RecordScreenVideo::recording)
        .field("notif", &RecordScreenVideo::notif)
        .field("notifText", &RecordScreenVideo::notifText)
        .field("_Camera", &RecordScreenVideo::_Camera)
        .field("_Listener", &RecordScreenVideo::_Listener)
        .method("recordVideo", &RecordScreenVideo::recordVideo)
        .method("CancelRec", &RecordScreenVideo::CancelRec);
}

void RecordScreenVideo::recordVideo(Animator* gm) {
    if (recording) {
        if (gm) gm->setBool(kRecFlag, false);
        recording = false;
        StopRecording();
    } else {
        if (gm) gm->setBool(kRecFlag, true);
        recording = true;
        StartRecording();
    }
}

// Stops as a second press would, and still saves the video. The animator flag is lowered even when
// idle, but the early return matters: videoRecorder keeps its recording after a stop, which would
// otherwise be finished twice.
void RecordScreenVideo::CancelRec(Animator* gm) {
    if (gm) gm->setBool(kRecFlag, false);
    if (!recording) return;
    recording = false;
    StopRecording();
}

void RecordScreenVideo::StartRecording() {
    Permissions& permissions = Engine::current().services().permissions();
    // The recording goes on whatever the answer: the gallery save asks again if it must.
    if (!permissions.hasPermission(kStoragePermission)) permissions.requestPermission(kStoragePermission);
    width = Screen::width();
    height = Screen::height();
    const AudioOutputFormat output = AudioDevice::current().outputFormat();
    sampleRate = output.sampleRate;
    channelCount = output.channelCount;

    // The last recording (perhaps still finishing) is its finish routine's from here on: a start
    // that fails must not leave it here for the next stop to save a second time.
    videoRecorder.reset();
    ScreenRecorder& recorder = ScreenRecorder::current();
    Result<std::shared_ptr<Mp4Recording>> made =
        recorder.createMp4Recorder({.width = width,
                                    .height = height,
                                    .frameRate = kFrameRate,
                                    .sampleRate = sampleRate,
                                    .channelCount = channelCount,
                                    .videoBitRate = kVideoBitRate,
                                    .keyFrameInterval = kKeyFrameInterval});
    if (!made) {
        logError("RecordScreenVideo: no recording: " + made.error().message);
        return;
    }
    videoRecorder = std::move(made).value();
    // Both inputs share this one clock, so picture and sound are timed against the same source.
    auto clock = std::make_shared<const RealtimeClock>();
    Result<std::unique_ptr<RecordingInput>> pictures =
        recorder.createCameraInput(videoRecorder, clock, {_Camera});
    Result<std::unique_ptr<RecordingInput>> sound =
        recorder.createAudioInput(videoRecorder, clock, _Listener);
    // Each input may fail alone: the recording then goes on with the other.
    if (pictures)
        cameraInput = std::move(pictures).value();
    else
        logError("RecordScreenVideo: the video records no picture: " + pictures.error().message);
    if (sound)
        audioInput = std::move(sound).value();
    else
        logError("RecordScreenVideo: the video records no sound: " + sound.error().message);
}

void RecordScreenVideo::StopRecording() {
    // Sound stops first, then pictures, so the video does not end on a cut-off sound.
    audioInput.reset();
    cameraInput.reset();
    // Null when the start got no recorder: nothing to finish, and no notice appears.
    if (!videoRecorder) return;
    // The routine holds its own shared pointer, so a new start may reset the member while this
    // recording is still being finished.
    startRoutine(finishRecording(videoRecorder));
}

Routine RecordScreenVideo::finishRecording(std::shared_ptr<Mp4Recording> recorder) {
    const Result<std::string> finished = co_await recorder->finishWriting();
    if (!finished) {
        logError("RecordScreenVideo: " + finished.error().message);
        startRoutine(NotifController(false));
        co_return;
    }
    videoFilePath = finished.value();
    // At once, before another finish can overwrite the path: each finish saves its own file.
    co_await SaveVideoPrompt();
}

// Waits frame by frame while no path is set; once finishRecording has stored one, it goes straight
// to the save.
Routine RecordScreenVideo::SaveVideoPrompt() {
    while (videoFilePath.empty()) co_await nextFrame();
    co_await SaveVideo();
}

Routine RecordScreenVideo::SaveVideo() {
    GallerySaveRequest request;
    request.addMedia(videoFilePath);
    const bool saved = co_await request.commit();
    // Started, not awaited, so the save routine ends without waiting out the two seconds of the
    // notice.
    startRoutine(NotifController(saved));
}

// ShowNotif picks only the wording: true gives the saved text, false the failure text, and the
// notice runs either way.
Routine RecordScreenVideo::NotifController(bool ShowNotif) {
    co_await showNotice(notif, notifText, ShowNotif ? kSavedText : kFailedText, kNoticeSeconds);
}

}  // namespace brindle
