// How the story player asks whether a language was applied from the language popup (it then
// shows its mark once): the AR scene's language manager on the same object implements this, so
// the story player does not depend on the language code, which itself resets the player.
#pragma once

namespace brindle {

class PopupLanguageChoice {
  public:
    virtual ~PopupLanguageChoice() = default;
    virtual bool languageAppliedFromPopup() const = 0;
};

}  // namespace brindle
