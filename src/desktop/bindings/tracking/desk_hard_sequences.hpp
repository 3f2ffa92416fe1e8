// Virtual-desk sequences over the content's own printed cards in the conditions where a hand-held
// phone loses or confuses a card, for the vision benchmark and the tracker's tests:
//
//   glare-pan          a lamp's glare washes over the card, then the camera pans while it lasts
//   quick-exit         the card rests in view, then the camera whips away so it leaves in a few frames
//   hand-cover         a hand covers the card for 1.2 s while the camera drifts, then lifts
//   twin-cards         two copies of one card side by side, a hand sweeping over both
//   twin-cards-moving  the same two copies under a camera panning quickly to and fro
//   defocus-hd         1280x720, the lens focused elsewhere (a 6 px blur disc) while the camera drifts
//   rolling-pan        fast pans with a rolling shutter that shears the card
//
// Each has its own frame size and length; all are deterministic.
#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "desktop/bindings/tracking/content_targets.hpp"
#include "vision/virtual_desk.hpp"

namespace brindle::tracking {

enum class HardSequence { GlarePan, QuickExit, HandCover, TwinCards, TwinCardsMoving, DefocusHd, RollingPan };

struct NamedHardSequence {
    HardSequence sequence;
    std::string name;
};

const std::vector<NamedHardSequence>& hardSequences();

// Fails when the content has no card.
Result<vision::VirtualDeskConfig> makeHardSequence(HardSequence sequence, const ContentTargets& content);

}  // namespace brindle::tracking
