// How the AR scene menu starts the scene's first language load: the language manager on the
// scene controller's object implements this, so the menu does not depend on the language code.
#pragma once

namespace brindle {

class SceneLanguageLoader {
  public:
    virtual ~SceneLanguageLoader() = default;
    // The first load of the stored language; MenuAR::startReady is false until it ends.
    virtual void langFist() = 0;
};

}  // namespace brindle
