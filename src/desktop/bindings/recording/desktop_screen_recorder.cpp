/*
 * Records the player's picture and mixed sound into an MP4 file. createMp4Recorder() makes the
 * recording, which owns the encoder; the camera and audio inputs are then made for it, and each
 * holds a shared pointer that keeps the encoder alive. Both stamp what they commit on the clock
 * they were given, and the recording takes its end time from the first such clock. The inputs
 * reach the player through a shared link whose player pointer can become null, so they check it
 * before use in their later calls.
 */
#include "desktop/bindings/recording/desktop_screen_recorder.hpp"

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <future>

#include "base/log.hpp"
#include "desktop/backends/video/mp4_recorder.hpp"
#include "platform/file_system.hpp"

namespace brindle::recording {

namespace {

// One recording: the file's encoder, the clock its inputs share, and the answer to finishing.
class DesktopMp4Recording final : public Mp4Recording {
  public:
    DesktopMp4Recording(Engine& engine, std::unique_ptr<video::Mp4Recorder> recorder)
        : engine_(engine), recorder_(std::move(recorder)) {}

    video::Mp4Recorder& encoder() { return *recorder_; }
    // The first input's clock stays; later inputs do not replace it, so the end time keeps one
    // time base.
    void useClock(const std::shared_ptr<const RealtimeClock>& clock) {
        if (!clock_) clock_ = clock;
    }

    // Can be called repeatedly: later calls return the same pending or completed answer and do not
    // finish the encoder again.
    Async<Result<std::string>> finishWriting() override {
        if (asked_) return answer_;
        asked_ = true;
        const video::Mp4Settings& s = recorder_->settings();
        // Without an input there is no clock, so the length comes from the frames written: 90
        // frames at 30 per second end at 3 s.
        const double end =
            clock_ ? clock_->seconds() : static_cast<double>(recorder_->counts().framesWritten) / s.frameRate;
        future_ = recorder_->finish(end);
        // The encoder finishes in its own time; looking once per frame completes the answer from
        // the engine's event phase.
        poll_ = engine_.addHook(FramePhase::Events, [this] { poll(); });
        return answer_;
    }

  private:
    void poll() {
        // A wait of zero only asks for the state, so a long finish does not hold up the frame.
        if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // A shared future hands out a reference to its stored result, which stays valid while
        // future_ exists.
        const Result<std::filesystem::path>& done = future_.get();
        const video::RecorderCounts counts = recorder_->counts();
        if (done) {
            logInfo("recording: " + done.value().string() + ", " + std::to_string(counts.framesWritten) +
                    " frames (" + std::to_string(counts.picturesDropped) + " pictures dropped)");
            answer_.complete(done.value().string());
        } else {
            answer_.complete(done.error());
        }
        // The answer is complete, so polling ends here and it is not completed twice.
        poll_.reset();
    }

    Engine& engine_;
    std::unique_ptr<video::Mp4Recorder> recorder_;
    std::shared_ptr<const RealtimeClock> clock_;
    std::shared_future<Result<std::filesystem::path>> future_;
    Async<Result<std::string>> answer_;
    HookSubscription poll_;
    bool asked_ = false;
};

// Gives null for a null pointer and for a recording of another type; the create functions turn
// that into an error.
DesktopMp4Recording* desktopRecording(const std::shared_ptr<Mp4Recording>& recorder) {
    return dynamic_cast<DesktopMp4Recording*>(recorder.get());
}

// Pictures of the screen's cameras, cut to the recording's size, to the encoder.
using PlayerLink = DesktopScreenRecorder::PlayerLink;

class CameraInput final : public RecordingInput {
  public:
    CameraInput(std::shared_ptr<PlayerLink> link, std::shared_ptr<Mp4Recording> recorder,
                std::shared_ptr<const RealtimeClock> clock)
        : link_(std::move(link)), recorder_(std::move(recorder)), clock_(std::move(clock)) {
        // Not checked here, because createCameraInput() has already refused other recordings. The
        // reference stays valid in the callbacks since recorder_ shares ownership.
        DesktopMp4Recording& recording = *desktopRecording(recorder_);
        sink_ = link_->player->addCameraFrameSink(
            {.wants =
                 [this, &recording](std::chrono::steady_clock::time_point now) {
                     // One picture per frame of the video: the others would be dropped by its pacing.
                     const int rate = recording.encoder().settings().frameRate;
                     // The number of the video frame this moment falls in. At 30 per second, 1.00
                     // s and 1.02 s both give slot 30, so the second is refused, and 1.04 s gives
                     // 31. Starting from -1 lets slot 0 through.
                     const auto slot = static_cast<std::int64_t>(std::floor(clock_->secondsAt(now) * rate));
                     if (slot <= lastSlot_) return false;
                     lastSlot_ = slot;
                     return true;
                 },
             .deliver =
                 [this, &recording](const gl::ScreenPixels& pixels) {
                     video::Mp4Recorder& encoder = recording.encoder();
                     const video::Mp4Settings& s = encoder.settings();
                     if (pixels.width < s.width || pixels.height < s.height) return;  // the window shrank
                     // Stamped with the picture's own time, not the time of delivery, so a late
                     // delivery does not shift it in the video.
                     video::RecordedPicture picture{.rgba = encoder.takeBuffer(),
                                                    .seconds = clock_->secondsAt(pixels.stamp)};
                     // Four bytes per pixel. The source may be wider than the video, so its rows
                     // can lie further apart than the copied ones.
                     const size_t row = static_cast<size_t>(s.width) * 4;
                     const size_t stride = static_cast<size_t>(pixels.width) * 4;
                     // With equal widths the rows are contiguous and one copy does; surplus rows
                     // at the end are left out.
                     if (stride == row) {
                         std::memcpy(picture.rgba.data(), pixels.rgba.data(),
                                     row * static_cast<size_t>(s.height));
                     } else {
                         // Keeps the left part of each row: from a picture 1921 wide, a video 1920
                         // wide takes 7680 of every 7684 bytes.
                         for (int y = 0; y < s.height; ++y)
                             std::memcpy(picture.rgba.data() + row * static_cast<size_t>(y),
                                         pixels.rgba.data() + stride * static_cast<size_t>(y), row);
                     }
                     encoder.commitFrame(std::move(picture));
                 }});
    }
    ~CameraInput() override {
        // The callbacks capture this object, so they must be removed before it goes. With the
        // player gone there is nothing to remove them from.
        if (link_->player) link_->player->removeCameraFrameSink(sink_);
    }

  private:
    std::shared_ptr<PlayerLink> link_;
    std::shared_ptr<Mp4Recording> recorder_;
    std::shared_ptr<const RealtimeClock> clock_;
    std::uint64_t sink_ = 0;
    std::int64_t lastSlot_ = -1;
};

// The mixer's output, read from its tap after each frame's mixing, stamped on the recording's
// clock by the tap's own timeline (so the sound stays gapless however the frames fall).
class AudioInput final : public RecordingInput {
  public:
    AudioInput(Engine& engine, std::shared_ptr<PlayerLink> link, std::shared_ptr<Mp4Recording> recorder,
               std::shared_ptr<const RealtimeClock> clock)
        : link_(std::move(link)), recorder_(std::move(recorder)) {
        // This input reads the tap without a cursor of its own, so two of them would take sound
        // from each other. The flag makes createAudioInput() refuse a second one until the
        // destructor clears it.
        link_->audioInputLive = true;
        // Sound mixed before the recording is skipped, and the clock is read right after, so both
        // mark the same start.
        link_->player->audioTap().skipToLatest();
        startSeconds_ = clock->seconds();
        buffer_.resize(4096 * 2);
        hook_ = engine.addHook(FramePhase::Render, [this] { drain(); });
    }
    ~AudioInput() override {
        // Picks up what was mixed since the last render hook, so the end of the sound is not lost.
        drain();
        link_->audioInputLive = false;
    }

  private:
    void drain() {
        if (!link_->player) return;
        audio::AudioTap& tap = link_->player->audioTap();
        video::Mp4Recorder& encoder = desktopRecording(recorder_)->encoder();
        const int channels = encoder.settings().channelCount;
        // One read returns at most a buffer of 4096 stereo frames, so it repeats until the tap is
        // empty.
        while (true) {
            const audio::TapRead read = tap.read(buffer_);
            if (read.frames == 0) return;
            // The tap's timeline has its own zero. The first read fixes the offset between it and
            // the recording's clock.
            if (!anchored_) {
                anchorSeconds_ = read.firstFrameSeconds;
                anchored_ = true;
            }
            // With a start at 2.0 s and an anchor of 10.0 s, a read that begins at 10.5 s is
            // stamped 2.5 s.
            const double stamp = startSeconds_ + read.firstFrameSeconds - anchorSeconds_;
            if (channels == 2) {
                encoder.commitSamples(std::span<const float>(buffer_.data(), read.frames * 2), stamp);
            } else {
                std::vector<float> mono(read.frames);
                // The buffer holds left and right in turn. Their mean keeps the mono sample within
                // the range of the two: 0.8 and 0.4 give 0.6.
                for (size_t i = 0; i < read.frames; ++i)
                    mono[i] = 0.5f * (buffer_[2 * i] + buffer_[2 * i + 1]);
                encoder.commitSamples(mono, stamp);
            }
        }
    }

    std::shared_ptr<PlayerLink> link_;
    std::shared_ptr<Mp4Recording> recorder_;
    std::vector<float> buffer_;
    double startSeconds_ = 0;
    double anchorSeconds_ = 0;
    bool anchored_ = false;
    HookSubscription hook_;
};

// The first name in a second has no number; the next ones end in -1, -2 and so on before the
// extension.
std::string timeName(int sequence) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where plain localtime would use a shared one.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return "Brindle-" + std::string(text) + (sequence > 0 ? "-" + std::to_string(sequence) : "") + ".mp4";
}

}  // namespace

Result<std::shared_ptr<Mp4Recording>> DesktopScreenRecorder::createMp4Recorder(const Mp4RecorderSettings& s) {
    const std::string folder = FileSystem::current().folders().temporaryCache + "/recordings";
    if (!FileSystem::createDirectory(folder))
        return Error{"cannot make the recordings folder '" + folder + "'"};
    // Names by the second, numbered within one second, so recordings back to back never meet.
    const long long second = static_cast<long long>(std::time(nullptr));
    // Counts up while calls fall in the same second and returns to 0 in a new one.
    madeThisSecond_ = second == lastSecond_ ? madeThisSecond_ + 1 : 0;
    lastSecond_ = second;
    // Clearing the lowest bit rounds each side down to an even number, so 1081 becomes 1080; the
    // camera input crops the surplus.
    Result<std::unique_ptr<video::Mp4Recorder>> recorder =
        video::Mp4Recorder::create({.width = s.width & ~1,
                                    .height = s.height & ~1,
                                    .frameRate = s.frameRate,
                                    .sampleRate = s.sampleRate,
                                    .channelCount = s.channelCount,
                                    .videoBitRate = s.videoBitRate,
                                    .keyFrameIntervalSeconds = s.keyFrameInterval,
                                    .path = folder + "/" + timeName(madeThisSecond_)});
    if (!recorder) return recorder.error();
    return std::shared_ptr<Mp4Recording>(
        std::make_shared<DesktopMp4Recording>(engine_, std::move(recorder).value()));
}

// The camera list is not used: the pictures are those the player delivers to its sink.
Result<std::unique_ptr<RecordingInput>> DesktopScreenRecorder::createCameraInput(
    std::shared_ptr<Mp4Recording> recorder, std::shared_ptr<const RealtimeClock> clock,
    std::vector<Ref<Camera>>) {
    DesktopMp4Recording* recording = desktopRecording(recorder);
    if (!recording || !clock) return Error{"a camera input needs a recorder made here and a clock"};
    // Done before the input exists, so the recording has its clock by the time the first picture
    // is committed.
    recording->useClock(clock);
    return std::unique_ptr<RecordingInput>(std::make_unique<CameraInput>(link_, std::move(recorder), clock));
}

Result<std::unique_ptr<RecordingInput>> DesktopScreenRecorder::createAudioInput(
    std::shared_ptr<Mp4Recording> recorder, std::shared_ptr<const RealtimeClock> clock, Ref<AudioListener>) {
    DesktopMp4Recording* recording = desktopRecording(recorder);
    if (!recording || !clock) return Error{"an audio input needs a recorder made here and a clock"};
    // Checked before useClock(), so a refused input does not leave its clock in the recording.
    if (link_->audioInputLive) return Error{"the mixer's sound is being recorded already"};
    recording->useClock(clock);
    return std::unique_ptr<RecordingInput>(
        std::make_unique<AudioInput>(engine_, link_, std::move(recorder), clock));
}

}  // namespace brindle::recording
