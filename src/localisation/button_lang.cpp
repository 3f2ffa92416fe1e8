/*
 * Turns a press on a language button into a click sound and a request to move the manager's
 * marker.
 */
#include "localisation/button_lang.hpp"

#include "base/log.hpp"
#include "localisation/language_packs.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

void buttonLang::start() {
    GameObject* control = GameObject::find("MainControl");
    LG = control ? control->getComponent<LangGenerator>() : nullptr;
    if (!LG) logWarning("buttonLang: no language manager on \"MainControl\"");
}

void buttonLang::roundedFunction(GameObject* btn) {
    if (!LG) return;
    // The click comes before the busy check, so a press during loading is heard but does not reach
    // markButton.
    if (LG->MC) LG->MC->playClick();
    if (LG->MC && LG->MC->loading) return;
    markButton(LG->roudedObj.get(), btn);
}

void buttonLang::describe(ClassBuilder<buttonLang>& c) {
    c.field("LG", &buttonLang::LG).method("roundedFunction", &buttonLang::roundedFunction);
}

}  // namespace brindle
