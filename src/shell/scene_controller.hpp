// Goes to a configured scene when a scene binding (a button or an animation event) asks.
#pragma once

#include <string>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"

namespace brindle {

class SceneController : public Component {
  public:
    static inline Ref<SceneController> Instance;  // the most recently created one
    std::string _NextSceneName;

    void GoToNextScene();
    static void describe(ClassBuilder<SceneController>& c);

  protected:
    void awake() override { Instance = this; }
};

}  // namespace brindle
