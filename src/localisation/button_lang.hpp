// buttonLang: on each language button of the AR scene's popup. A press moves the language
// manager's selection marker onto the pressed button (the button's own face is its one child;
// a button that already holds the marker has two and is left alone), unless the scene
// controller is busy. It always plays the click sound. The language is applied only by the
// manager's apply button.
#pragma once

#include "localisation/lang_generator.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class buttonLang : public Component {
  public:
    // The language manager on "MainControl", looked up before the first frame.
    Ref<LangGenerator> LG;

    void roundedFunction(GameObject* btn);

    static void describe(ClassBuilder<buttonLang>& c);

  protected:
    void start() override;
};

}  // namespace brindle
