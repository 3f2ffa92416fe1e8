// An MP4 file of H.264 video and AAC sound, encoded on its own thread.
//
// The caller hands over pictures and sound stamped in seconds of one real-time clock (0 = the
// start of the recording) from any thread, and never waits: commits are queued, and when the
// encoder falls behind by more than a few pictures the newest one is dropped (the constant frame
// rate repeats the one before in its place). The file always has the configured frame rate:
// pictures are repeated or dropped by their stamps (FramePacer), sound is laid on a gapless
// timeline (SamplePlacer) and both are brought to the end time given to finish().
//
// Failures: settings it cannot record and a file that cannot be made fail create(). When the
// encoders cannot be opened (on the recorder's thread) or writing fails later (a full disk, an
// encoder error) the recorder stops encoding, keeps accepting commits (and drops them), and
// finish() closes the file: its answer is the path when the file could be completed and plays up
// to the failure, or an error (and no file is left behind) when it could not.
//
// Usage:
//     auto recorder = Mp4Recorder::create({.width = 1280, .height = 720, .path = "/tmp/a.mp4"});
//     recorder->commitFrame(std::move(rgbaBottomUp), clock.seconds());   // every frame
//     recorder->commitSamples(interleaved, stampOfFirstSample);          // as sound arrives
//     std::shared_future<Result<std::filesystem::path>> done = recorder->finish(clock.seconds());
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "base/result.hpp"

namespace brindle::video {

struct Mp4Settings {
    int width = 0;  // even numbers: H.264 halves the colour planes
    int height = 0;
    int frameRate = 30;
    int sampleRate = 48000;
    int channelCount = 2;  // 1 or 2
    std::int64_t videoBitRate = 5909760;
    int keyFrameIntervalSeconds = 3;
    std::filesystem::path path;
};

// A picture as the screen read-back gives it: RGBA rows, the bottom row first.
struct RecordedPicture {
    std::vector<std::uint8_t> rgba;
    double seconds = 0;
};

struct RecorderCounts {
    std::int64_t framesWritten = 0;    // output frames, repeats included
    std::int64_t picturesDropped = 0;  // committed pictures left out (queue full or too early)
    std::int64_t samplesWritten = 0;   // sound frames (one sample per channel)
};

class Mp4Recorder {
  public:
    static Result<std::unique_ptr<Mp4Recorder>> create(const Mp4Settings& settings);
    ~Mp4Recorder();  // finishes a recording that was not finished, and waits for the thread
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    const Mp4Settings& settings() const { return settings_; }

    // Any thread. `picture.rgba` must hold width * height * 4 bytes; other sizes are dropped.
    void commitFrame(RecordedPicture picture);
    // Any thread. A picture buffer of the right size, one the encoder is done with when it has one
    // (so the frame loop does not pay for fresh pages of memory each frame).
    std::vector<std::uint8_t> takeBuffer();
    // Any thread. Interleaved float samples, channelCount per frame, at the sample rate.
    void commitSamples(std::span<const float> interleaved, double seconds);
    // Ends the recording at `endSeconds`; later commits are ignored. The answer arrives when the
    // file is closed. Calling it again returns the same answer.
    std::shared_future<Result<std::filesystem::path>> finish(double endSeconds);

    // Counts so far (read on any thread; exact once finish() has answered).
    RecorderCounts counts() const;

  private:
    struct Encoder;
    struct Job {
        enum class Kind { Picture, Samples, End } kind;
        RecordedPicture picture;
        std::vector<float> samples;
        double seconds = 0;
    };

    explicit Mp4Recorder(const Mp4Settings& settings, std::unique_ptr<Encoder> encoder);
    void run();

    Mp4Settings settings_;
    std::unique_ptr<Encoder> encoder_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    int queuedPictures_ = 0;
    std::vector<std::vector<std::uint8_t>> spareBuffers_;
    bool ended_ = false;
    RecorderCounts counts_;             // the encoder thread's, as of its last job
    std::int64_t droppedAtCommit_ = 0;  // pictures refused before they reached the thread
    std::promise<Result<std::filesystem::path>> answer_;
    std::shared_future<Result<std::filesystem::path>> future_;
    std::thread thread_;
};

}  // namespace brindle::video
