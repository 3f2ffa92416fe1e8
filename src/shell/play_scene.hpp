// The scene chooser: shows the caution panel on the first visit, remembers the pressed scene
// button and starts that scene once, however often play is pressed.
#pragma once

#include <string>

#include "platform/audio_source.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class PlayScene : public Component {
  public:
    std::string _SceneName = "Brindle";
    Ref<Transform> _SelectBtn;
    Ref<GameObject> _Loader;
    Ref<GameObject> _PanelCaution;
    bool locks = false;
    Ref<AudioSource> clicks;

    // Bound to every scene button; the button passes its own object, named like its scene.
    void GenerateName(GameObject* names);
    // Bound to the play button.
    void PlayeScene();

    static void describe(ClassBuilder<PlayScene>& c);

  protected:
    void start() override;

  private:
    void playClick();
};

}  // namespace brindle
