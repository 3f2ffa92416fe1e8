// A copy of everything the mixer outputs, kept in a ring for a screen recorder to read.
//
// One writer (the mixer, on the audio thread) and readers on other threads: the tap's own reader
// (the screen recorder) and any reader holding a `TapCursor` of its own (the sound file recorder),
// each reading every frame independently. The writer never waits: when a reader falls behind by
// more than the capacity, the oldest frames are overwritten, and the reader notices, skips them
// and counts them as dropped. Samples are
// interleaved float stereo at the mixer's rate; each read reports the time of its first frame on
// the mixer's own timeline (frames ever mixed / rate), which starts at 0 when the mixer is made.
//
// Usage (reader): call `skipToLatest()` when recording starts, then `read()` into a buffer as
// often as convenient; a read that returns 0 frames means nothing new has been mixed yet.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace brindle::audio {

struct TapRead {
    std::size_t frames = 0;           // frames copied to the start of the buffer
    double firstFrameSeconds = 0.0;   // mixer time of the first copied frame
    std::uint64_t droppedFrames = 0;  // frames lost to overflow since the tap was made
};

// A reader's place in the tap, for readers beside the tap's own one; used by one thread at a time.
struct TapCursor {
    std::uint64_t position = 0;  // frames ever written that this reader has read or skipped
    std::uint64_t dropped = 0;   // frames it lost to overflow
};

class AudioTap {
  public:
    explicit AudioTap(std::size_t capacityFrames);
    AudioTap(const AudioTap&) = delete;
    AudioTap& operator=(const AudioTap&) = delete;

    // Writer side: appends `frameCount` interleaved stereo frames. Never blocks or allocates.
    void write(const float* frames, std::size_t frameCount) noexcept;

    // Reader side: copies the oldest unread frames, as many as fit in `out` (two floats a frame).
    TapRead read(std::span<float> out);
    // Reader side: forgets everything written so far without counting it as dropped.
    void skipToLatest();
    // The same for a reader with its own cursor.
    TapRead read(TapCursor& cursor, std::span<float> out);
    void skipToLatest(TapCursor& cursor) const;

    std::uint64_t droppedFrames() const { return dropped_.load(std::memory_order_relaxed); }
    std::size_t capacityFrames() const { return capacity_; }

  private:
    std::size_t capacity_;
    std::unique_ptr<std::atomic<float>[]> samples_;
    std::atomic<std::uint64_t> writing_{0};  // frames that are written or being written
    std::atomic<std::uint64_t> written_{0};  // frames completely written
    TapCursor reader_;                       // owned by the tap's own reader
    std::atomic<std::uint64_t> dropped_{0};  // reader_.dropped, for any thread to see
};

}  // namespace brindle::audio
