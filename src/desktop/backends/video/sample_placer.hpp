// Places blocks of sound stamped by a real-time clock on a gapless sample timeline.
//
// Blocks from one source follow each other; small differences between a block's stamp and the
// end of the previous block are clock jitter and are ignored, so the sound is not cut or padded
// by a few samples at every block. A gap longer than the tolerance (the source stalled, or started
// after the recording) is filled with silence; a block reaching back before the timeline's end
// by more than the tolerance loses the part already covered.
#pragma once

#include <cstdint>

namespace brindle::video {

struct SamplePlacement {
    std::int64_t silenceBefore = 0;  // silent frames to write before the block
    std::int64_t skip = 0;           // frames at the start of the block to leave out
    std::int64_t keep = 0;           // frames of the block to write, after the skipped ones
};

class SamplePlacer {
  public:
    SamplePlacer(int sampleRate, std::int64_t toleranceFrames)
        : rate_(sampleRate), tolerance_(toleranceFrames) {}

    SamplePlacement place(double seconds, std::int64_t frames);
    // Frames written so far: the timeline's end.
    std::int64_t end() const { return end_; }
    // Silence that brings the timeline to `seconds` (0 when it is there already).
    std::int64_t silenceTo(double seconds);

  private:
    int rate_;
    std::int64_t tolerance_;
    std::int64_t end_ = 0;
};

}  // namespace brindle::video
