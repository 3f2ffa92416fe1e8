// Virtual-desk sequences of the content's own cards where first detection is hard: cards seen
// small (10 % and 7.5 % of the frame width, 64 and 48 px at 640x480) under a camera tilted 10 to
// 50 degrees, each on the plain desk and among prints that are not targets; four small cards at
// once, none of them found yet; and a desk of such prints with no target at all. The benchmark
// runs them next to the procedural scenarios.
//
// A small-card sequence keeps its card at rest in the middle of the view, the camera drifting a
// little, and a hand over it lifts off at 0.5 s and again at 1.9 s: two episodes in which the card
// must be found. The four-card and distractor sequences keep the camera moving over the desk
// throughout.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "base/result.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "vision/virtual_desk.hpp"

namespace brindle::tracking {

struct NamedDesk {
    std::string name;  // "small-64-tilt30-clutter" ...
    vision::VirtualDeskConfig desk;
};

// Fails when the content has fewer than four cards.
Result<std::vector<NamedDesk>> smallCardDesks(const ContentTargets& content, cv::Size frameSize);

// A printed sheet that is no target: shapes, strokes and glyphs in print colours. Deterministic per
// seed.
cv::Mat makeClutterPrint(unsigned seed, cv::Size size);

}  // namespace brindle::tracking
