/*
 * Draws an immediate-mode button and loads another scene in the pass that reports a press.
 */
#include "shell/back_card_menu.hpp"

#include "platform/class_registry.hpp"
#include "platform/gui.hpp"
#include "platform/scene_manager.hpp"
#include "platform/screen.hpp"

namespace brindle {

Rect backCardMenu::buttonRect() {
    // Both sides follow the height: 1080 pixels give 108 by 216.
    const float h = static_cast<float>(Screen::height());
    return {0, 0, 0.1f * h, 0.2f * h};
}

void backCardMenu::onGUI() {
    if (Gui::button(buttonRect(), "Back")) SceneManager::loadScene(kChooserBuildIndex);
}

void backCardMenu::describe(ClassBuilder<backCardMenu>&) {}

}  // namespace brindle
