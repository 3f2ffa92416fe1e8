/*
 * Shows one panel of a group at a time and ties a further panel to this component's enabled state.
 * At start it publishes itself as the current instance, finds the menu that owns the click sound,
 * and then asks the language loader on its own object for the first load. The button methods play
 * the click before they act.
 */
#include "colouring/ar_coloring_menu.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "colouring/colouring_language.hpp"
#include "platform/class_registry.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"

namespace brindle {

void ARColoringMenu::start() {
    // Set before secondLang() below, because the language manager reaches `language` through this
    // instance.
    _ARColoringMenu = this;
    GameObject* menu = GameObject::find("menuControl");
    CM = menu ? menu->getComponent<ColoringMenu>() : nullptr;
    if (!CM) logWarning("ARColoringMenu: no ColoringMenu on \"menuControl\"; the buttons play no click");
    auto* languages = gameObject().getComponent<ColouringLanguageLoader>();
    if (!languages) {
        logWarning("ARColoringMenu: no language manager on \"" + gameObject().name() + "\"");
        return;
    }
    languages->secondLang();
}

void ARColoringMenu::onEnable() {
    if (arpanel) arpanel->setActive(true);
}

void ARColoringMenu::onDisable() {
    if (arpanel) arpanel->setActive(false);
}

void ARColoringMenu::playClick() const {
    // CM stays empty when start() found no menu, and the buttons then work silently.
    if (CM) CM->playClick();
}

void ARColoringMenu::openARpanel(int pos) {
    playClick();
    // Limits the group to the slots that exist: a list of 5 gives 5, a list of 20 gives 12.
    const int group = std::min(kExclusivePanels, static_cast<int>(panerARObj.size()));
    for (int i = 0; i < group; ++i)
        if (GameObject* panel = panerARObj[static_cast<size_t>(i)].get()) panel->setActive(false);
    // Checked after the hiding, so a position without a panel leaves the whole group hidden. With
    // 20 panels, position 3 replaces the visible one of slots 0 to 11, while position 14 appears
    // after that group is hidden.
    if (pos < 0 || pos >= static_cast<int>(panerARObj.size()) || !panerARObj[static_cast<size_t>(pos)]) {
        logWarning("ARColoringMenu: there is no panel " + std::to_string(pos));
        return;
    }
    panerARObj[static_cast<size_t>(pos)]->setActive(true);
}

void ARColoringMenu::closeMenu(GameObject* gm) {
    playClick();
    if (gm) gm->setActive(false);
}

void ARColoringMenu::openlink() {
    playClick();
    Engine::current().services().browser().openUrl(cardInfoAddress);
}

void ARColoringMenu::describe(ClassBuilder<ARColoringMenu>& c) {
    c.field("language", &ARColoringMenu::language)
        .field("panerARObj", &ARColoringMenu::panerARObj)
        .field("arpanel", &ARColoringMenu::arpanel)
        .field("cardInfoAddress", &ARColoringMenu::cardInfoAddress)
        .method("openARpanel", &ARColoringMenu::openARpanel)
        .method("closeMenu", &ARColoringMenu::closeMenu)
        .method("openlink", &ARColoringMenu::openlink);
}

}  // namespace brindle
