// When a found target's content may be drawn: only at a pose the tracker got from the picture
// itself, or at one it predicted for at most kMaxPredictedFrames camera frames in a row since.
//
// A tracker keeps a target found through a short loss (a hand passing, a blurred frame) so the
// character is not found again and again; while it coasts it predicts the pose. A prediction
// soon drifts from where the card really is, so after the few frames it stays good the content
// is hidden, though the target stays found (its found and lost events, and what they start, are
// the tracker's), and it is drawn again from the first frame the picture is seen. A target
// without any pose is never drawn.
//
//   DrawingRule rule;
//   const bool drawn = rule.next(Sighting::Predicted);   // once per camera frame
//   showTargetContent(target, drawn);                     // while the target is found
#pragma once

#include "platform/image_target.hpp"

namespace brindle::tracking {

// What the tracker says of a target in one camera frame.
enum class Sighting {
    Seen,       // found, its pose from this very picture
    Predicted,  // found, coasting: its pose predicted from earlier pictures
    Lost,       // not found, or found without a pose
};

inline constexpr int kMaxPredictedFrames = 3;

class DrawingRule {
  public:
    // Whether the content is drawn in this frame.
    bool next(Sighting sighting);
    bool drawn() const { return drawn_; }

  private:
    int predicted_ = 0;  // predicted frames since the last seen one
    bool drawn_ = false;
};

// Shows or hides everything below the target that draws or takes touches (renderers and
// colliders, inactive objects too), leaving active flags as they are.
void showTargetContent(ImageTargetBehaviour& target, bool shown);

}  // namespace brindle::tracking
