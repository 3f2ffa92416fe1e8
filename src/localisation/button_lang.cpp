#include "localisation/button_lang.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

void buttonLang::start() {
    GameObject* control = GameObject::find("MainControl");
    LG = control ? control->getComponent<LangGenerator>() : nullptr;
    if (!LG) logWarning("buttonLang: no language manager on \"MainControl\"");
}

void buttonLang::roundedFunction(GameObject* btn) {
    if (!LG) return;
    if (LG->MC) LG->MC->playClick();
    if (!btn || btn->transform().childCount() != 1) return;
    if (LG->MC && LG->MC->loading) return;
    Transform* marker = LG->roudedObj.get();
    if (!marker) return;
    marker->setParent(&btn->transform());
    marker->setLocalPosition({0, 0, 0});
    marker->setLocalScale({1, 1, 1});
    marker->gameObject().setName(btn->name());
}

void buttonLang::describe(ClassBuilder<buttonLang>& c) {
    c.field("LG", &buttonLang::LG).method("roundedFunction", &buttonLang::roundedFunction);
}

}  // namespace brindle
