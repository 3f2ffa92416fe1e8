/*
 * Hands the pressed language button and the manager's marker to markButton; the manager is looked
 * up once, in start.
 */
#include "localisation/button_lang_coloring.hpp"

#include "base/log.hpp"
#include "localisation/language_packs.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

void buttonLangColoring::start() {
    GameObject* main = GameObject::find("Main");
    LG = main ? main->getComponent<LangGeneratorColouring>() : nullptr;
    if (!LG) logWarning("buttonLangColoring: no language manager on \"Main\"");
}

void buttonLangColoring::roundedFunction(GameObject* btn) {
    // Without a manager, or while GetBtnLang is placing the same marker, the press is dropped, not
    // queued.
    if (!LG || LG->langbool) return;
    markButton(LG->roudedObj.get(), btn);
}

void buttonLangColoring::describe(ClassBuilder<buttonLangColoring>& c) {
    c.field("LG", &buttonLangColoring::LG).method("roundedFunction", &buttonLangColoring::roundedFunction);
}

}  // namespace brindle
