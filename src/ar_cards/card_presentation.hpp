// CardPresentation: how a character appears when its card is found, beside the card's
// ImageTracker on every card target.
//
// On found, the character now on the card (child 0 of the upright holder, or of the turned one)
//   - turns about its own up axis to face the AR camera (Camera::main()), once, on its own local
//     rotation: the holders keep theirs, free for touch turning. A character lying in the turned
//     holder already faces up out of the card and is left as it is;
//   - grows from a fifth of its own scale to exactly its own scale over `scaleInSeconds`, easing
//     out (its own scale is the local scale it has when the scale-in begins);
//   - plays its idle animation (the clip "idle" of the Animation on its child 0, the model's root,
//     or its default clip when the model has no idle loop), if nothing plays already.
// A character lying in the turned holder rests still, in its idle clip's first pose, so waving
// arms stay inside the card; back in the upright holder of a found card it plays again. A loss
// during the scale-in puts the character at its own scale at once. Models face -z, the way the
// content tool builds them.
#pragma once

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/transform.hpp"

namespace brindle {

class CardPresentation : public Component {
  public:
    static constexpr float kStartScale = 0.2f;  // of the character's own scale

    float scaleInSeconds = 0.3f;

    // The character on the card: child 0 of the upright holder (child 0), else of the turned
    // holder (child 1); null when neither holds one.
    Transform* character();
    bool scalingIn() const { return static_cast<bool>(growing_); }

    void OnFound();
    void OnLost();

    static void describe(ClassBuilder<CardPresentation>& c);

  protected:
    void awake() override;
    void update() override;

  private:
    void faceCamera(Transform& figure) const;
    void keepIdle(Transform& figure);
    bool onThisCard(const Transform& figure);
    void finishScaleIn();

    Ref<Transform> growing_;
    Vec3 ownScale_{1, 1, 1};
    float elapsed_ = 0;
};

}  // namespace brindle
