// Image targets: scene objects that stand for a printed picture the camera looks for.
//
// A tracking backend (the desktop's tracker thread, or scripted tracking in tests) reports each
// target found or lost; the component raises onTargetFound / onTargetLost once per change, and
// while the target is tracked the backend keeps the object's transform where the picture lies
// relative to the AR camera. The picture lies in the object's local plane z = 0, spans x from
// -0.5 to +0.5 and y from -0.5/a to +0.5/a, where a is the aspect ratio (width / height). The
// backend sets the local scale to the printed width in metres; the picture's printed side faces
// local -z (towards the camera), so content standing on the picture stands at negative local z.
//
//   target.onTargetFound.addListener([&] { showCharacter(); });
//   ImageTargetBehaviour::setTrackedByName("Card_Astronaut", true);   // what a backend does
#pragma once

#include <string>
#include <string_view>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"

namespace brindle {

class ImageTargetBehaviour : public Component {
  public:
    // The picture's name in the target database; the object's name when empty.
    std::string targetName;
    Event onTargetFound;
    Event onTargetLost;

    const std::string& databaseName() const { return targetName.empty() ? name() : targetName; }
    bool isTracked() const { return tracked_; }
    // Width divided by height of the tracked picture, as the target database knows it.
    float aspectRatio() const { return aspectRatio_; }
    void setAspectRatio(float a) { aspectRatio_ = a > 0 ? a : 1.0f; }

    // Backend side: raises the matching event when the state changes.
    void setTracked(bool tracked);
    // Sets every target of the current scene with this database name (inactive ones too);
    // returns how many there were.
    static int setTrackedByName(std::string_view name, bool tracked);

    static void describe(ClassBuilder<ImageTargetBehaviour>& c);

  private:
    bool tracked_ = false;
    float aspectRatio_ = 1.0f;
};

}  // namespace brindle
