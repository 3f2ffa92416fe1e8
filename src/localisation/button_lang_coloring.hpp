// buttonLangColoring: on each language button of the colouring scene's popup. A press moves the
// language manager's selection marker onto the pressed button (the button's own face is its one
// child; a button that already holds the marker has two and is left alone), unless the manager
// is busy placing the marker itself (`langbool`). It plays no sound. The language is applied only
// by the manager's apply button.
#pragma once

#include "localisation/lang_generator_colouring.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class buttonLangColoring : public Component {
  public:
    // The language manager on "Main", looked up before the first frame.
    Ref<LangGeneratorColouring> LG;

    void roundedFunction(GameObject* btn);

    static void describe(ClassBuilder<buttonLangColoring>& c);

  protected:
    void start() override;
};

}  // namespace brindle
