// How the colouring scene menu starts the scene's first language load: the colouring scene's
// language manager on the menu's object implements this, so the menu does not depend on the
// language code.
#pragma once

namespace brindle {

class ColouringLanguageLoader {
  public:
    virtual ~ColouringLanguageLoader() = default;
    // The first load of the stored language; GetUVMeshFromMarker::startReady is false until it ends.
    virtual void secondLang() = 0;
};

}  // namespace brindle
