// Found/lost decisions with hysteresis. A target is found the frame it is first confirmed and is
// lost only after it has gone unseen for a while, so a hand passing over it or a blurred frame does
// not make its content blink off and on.
#pragma once

namespace brindle::vision {

struct PresenceConfig {
    int confirmFrames = 1;  // consecutive sightings before found
    int holdFrames = 12;    // consecutive misses before lost
};

class TargetPresence {
  public:
    explicit TargetPresence(const PresenceConfig& config = {}) : config_(config) {}

    // Records one frame; returns whether the target counts as found after it.
    bool update(bool seen);
    bool found() const { return found_; }
    int missedFrames() const { return missed_; }
    void reset();

  private:
    PresenceConfig config_;
    bool found_ = false;
    int seenInRow_ = 0;
    int missed_ = 0;
};

}  // namespace brindle::vision
