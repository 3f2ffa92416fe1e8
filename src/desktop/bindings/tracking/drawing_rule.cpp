/*
 * Reduces a target's per-frame sightings to one drawn-or-hidden answer, and applies such an answer
 * to the renderers and colliders below the target.
 */
#include "desktop/bindings/tracking/drawing_rule.hpp"

#include "platform/collider.hpp"
#include "platform/game_object.hpp"
#include "platform/renderer.hpp"

namespace brindle::tracking {

bool DrawingRule::next(Sighting sighting) {
    switch (sighting) {
        case Sighting::Seen:
            predicted_ = 0;
            drawn_ = true;
            break;
        case Sighting::Predicted:
            // A prediction continues a sighting; after a loss only the picture itself shows it.
            ++predicted_;
            // Seen and then four Predicted frames give true, true, true, true, false. A Predicted
            // after Lost stays false, as drawn_ is already false.
            drawn_ = drawn_ && predicted_ <= kMaxPredictedFrames;
            break;
        case Sighting::Lost:
            drawn_ = false;
            break;
    }
    return drawn_;
}

void showTargetContent(ImageTargetBehaviour& target, bool shown) {
    for (Renderer* renderer : target.gameObject().getComponentsInChildren<Renderer>(true))
        renderer->setEnabled(shown);
    for (Collider* collider : target.gameObject().getComponentsInChildren<Collider>(true))
        collider->setEnabled(shown);
}

}  // namespace brindle::tracking
