/*
 * Opens and closes tool groups by switching child objects on and off and swapping icon sprites. No
 * open flag is stored: each click reads the state back from the panels' own active flags, so
 * whatever else hides a panel also changes what the next click does. Clicks enter at openToolsAR,
 * which picks the scene's rules, and the part helpers do the rest, skipping parts that are not
 * there.
 */
#include "ar_cards/tools_menu.hpp"

#include "ar_cards/hierarchy.hpp"
#include "ar_cards/main_control.hpp"
#include "colouring/coloring_menu.hpp"
#include "platform/class_registry.hpp"
#include "platform/ui_image.hpp"

namespace brindle {

namespace {
// The child of each group that shows its icon.
int iconChild(int group) {
    // Group 0 has its icon at child 1, while child 1 of group 1 is the Korean panel, so its icon
    // sits at child 2.
    return group == 0 ? 1 : 2;
}
}  // namespace

Transform* toolsMenu::part(int group, int child) const {
    GameObject* g = slot(toolsAR, group);
    return g ? childAt(&g->transform(), {child}) : nullptr;
}

bool toolsMenu::partActive(int group, int child) const {
    Transform* t = part(group, child);
    return t && t->gameObject().activeSelf();
}

void toolsMenu::setPart(int group, int child, bool active) const {
    if (Transform* t = part(group, child)) t->gameObject().setActive(active);
}

// Leaves the image alone when the part has no image or `SPganti` is too short for the icon.
void toolsMenu::setIcon(int group, Icon icon) const {
    Transform* t = part(group, iconChild(group));
    auto* image = t ? t->gameObject().getComponent<ui::Image>() : nullptr;
    if (image && static_cast<size_t>(icon) < SPganti.size())
        image->setSprite(SPganti[static_cast<size_t>(icon)]);
}

// False when no MainControl sits on this object, so the Korean panel is then left untouched.
bool toolsMenu::korean() const {
    const auto* mc = gameObject().getComponent<MainControl>();
    return mc && mc->language == "korean";
}

bool toolsMenu::isOpen(int group) const {
    return partActive(group, 0) || (mainScene == 0 && group == 1 && partActive(1, 1));
}

void toolsMenu::openToolsAR(int posTool) {
    if (mainScene == 0)
        openInArScene(posTool);
    else
        openInColouringScene(posTool);
}

void toolsMenu::openInArScene(int posTool) {
    if (const auto* mc = gameObject().getComponent<MainControl>()) mc->playClick();
    const bool inKorean = korean();
    // Tested before anything changes, because the same button both opens and closes.
    if (isOpen(posTool)) {
        setPart(posTool, 0, false);
        if (posTool == 1) {
            setIcon(1, Group1Closed);
            setIcon(0, Group0Closed);
            if (inKorean) setPart(1, 1, false);
        } else if (posTool == 0) {
            setIcon(0, Group0Closed);
            // With a single group there is no second icon or Korean panel to reset.
            if (groupCount() >= 2) {
                setIcon(1, Group1Closed);
                if (inKorean) setPart(1, 1, false);
            }
        }
    } else if (posTool == 1) {
        setIcon(1, Group1Open);
        setIcon(0, Group0Closed);
        // Exactly one of the two panels is shown: child 1 in Korean, child 0 otherwise.
        setPart(1, inKorean ? 1 : 0, true);
    } else if (posTool == 0) {
        setPart(0, 0, true);
        setIcon(0, Group0Open);
        if (groupCount() >= 2) setIcon(1, Group1Closed);
    }
    // Hides the other groups' panels; the icons were already set above. Opening group 0 while
    // group 1 is open gives icons 1 and 2, then this loop hides group 1's panel. The `i == 1` test
    // matters because child 1 of group 0 is its icon, not a panel.
    for (int i = 0; i < groupCount(); ++i) {
        if (i == posTool) continue;
        setPart(i, 0, false);
        if (i == 1 && inKorean) setPart(1, 1, false);
    }
}

void toolsMenu::openInColouringScene(int posTool) {
    if (const auto* menu = gameObject().getComponent<ColoringMenu>()) menu->playClick();
    // Only child 0 counts as open here, unlike isOpen in the AR scene.
    if (partActive(posTool, 0)) {
        setPart(posTool, 0, false);
        if (posTool == 0) {
            setIcon(0, Group0Closed);
            if (groupCount() >= 2) setIcon(1, Group1Closed);
            if (korean()) setPart(1, 1, false);
        }
    } else if (posTool == 0) {
        setPart(0, 0, true);
        setIcon(0, Group0Open);
        if (groupCount() >= 2) setIcon(1, Group1Closed);
    }
}

void toolsMenu::closemenu(GameObject* gm) {
    if (gm) gm->setActive(false);
}

void toolsMenu::gantiTexture(GameObject* gm) {
    auto* image = gm ? gm->getComponent<ui::Image>() : nullptr;
    if (image && !SPganti.empty()) image->setSprite(SPganti[Group0Closed]);
}

void toolsMenu::describe(ClassBuilder<toolsMenu>& c) {
    c.field("toolsAR", &toolsMenu::toolsAR)
        .field("SPganti", &toolsMenu::SPganti)
        .field("mainScene", &toolsMenu::mainScene)
        .method("openToolsAR", &toolsMenu::openToolsAR)
        .method("closemenu", &toolsMenu::closemenu)
        .method("gantiTexture", &toolsMenu::gantiTexture);
}

}  // namespace brindle
