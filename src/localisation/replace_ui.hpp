// ReplaceUI: puts the current language's text into an interface label. Each time its object
// becomes active it reads "brindle_<language>_ui.json" from the content folder
// "Resources/InfoData/" (language: the settings value "language" when the scene's language
// manager offers it, else "english"), takes the value of its `key` in the list "ui" (exact,
// case-sensitive matches; the first wins), shapes it for right-to-left display in "arabic",
// "persian" and "hebrew" (the label keeps the text as read too, so that it wraps in reading
// order), and sets the text of the label on its object. A file that cannot be
// read, a missing list or key leaves the label's text as it is. Deactivating the object abandons
// a read in progress, so the language manager refreshes a label by deactivating and activating it.
#pragma once

#include <string>
#include <string_view>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace brindle {

class ReplaceUI : public Component {
  public:
    std::string key;
    std::string _CurentLanguage;
    std::string persistentpath;
    std::string getpersistentpath;
    std::string textTmpUi;

    Routine ReplaceTextComponent();
    void SetRTL(std::string_view value);

    static void describe(ClassBuilder<ReplaceUI>& c);

  protected:
    void onEnable() override;
};

}  // namespace brindle
