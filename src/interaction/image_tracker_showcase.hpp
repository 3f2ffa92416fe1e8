// ImageTrackerShowcase: shows and hides a showcase target's content when its picture is found or
// lost. Found: every renderer and collider below the target on, its child 0 shown, the logo
// hidden, and on the target named "ShowCase" its panel shown and its audio source `AS` off. Lost:
// the reverse (the audio source back on). Before the first frame the logo becomes the scene
// object "logo" when there is one, and the target starts hidden.
#pragma once

#include "platform/audio_source.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/image_target.hpp"

namespace brindle {

class ImageTrackerShowcase : public Component {
  public:
    static constexpr const char* SHOWCASE_NAME = "ShowCase";

    Ref<GameObject> Panel;
    Ref<AudioSource> AS;
    Ref<GameObject> logo;

    void OnTracked();
    void OnUntracked();

    static void describe(ClassBuilder<ImageTrackerShowcase>& c);

  protected:
    void awake() override;
    void start() override;

  private:
    bool isShowcase() const { return name() == SHOWCASE_NAME; }
    void showContent(bool shown);

    Ref<ImageTargetBehaviour> _imageTarget;
};

}  // namespace brindle
