// Turns frames stamped by a real-time clock into a constant frame rate.
//
// Output frame n is shown from n / rate to (n + 1) / rate seconds. A picture stamped t belongs to
// the output frame shown at t: when pictures come late, the newest one also fills the frames that were missed
// (repeated); when they come faster than the rate, a picture whose frame is already taken is
// dropped. At the end the last picture is repeated up to the end time, so a recording of S seconds
// has S * rate frames whatever the frame loop did.
#pragma once

#include <cstdint>

namespace brindle::video {

class FramePacer {
  public:
    explicit FramePacer(int framesPerSecond) : rate_(framesPerSecond) {}

    // How many output frames the picture stamped `seconds` fills (0: drop it). The first of them
    // is frame `nextFrame()` before the call.
    int copiesFor(double seconds);
    // How many repeats of the last picture reach `endSeconds`.
    int copiesToEnd(double endSeconds);

    std::int64_t nextFrame() const { return next_; }

  private:
    int rate_;
    std::int64_t next_ = 0;
};

}  // namespace brindle::video
