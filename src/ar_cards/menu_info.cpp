/*
 * Runs the information panel of the library: its fonts, the change of character, the way back to
 * the cards, the shared link and the footer bar. A button's name is parsed into the character
 * index, which goes to MC to swap the information object and start openDataText; that routine
 * later finds this panel through the static `cur` and writes the texts. The static jobName, set
 * here and by MC->ActiveInteractiveMenu, is what shareInfo appends to the address.
 */
#include "ar_cards/menu_info.hpp"

#include <charconv>

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/hierarchy.hpp"
#include "ar_cards/panel_font_source.hpp"
#include "ar_cards/text_style_field.hpp"
#include "base/log.hpp"
#include "platform/animation.hpp"
#include "platform/animator.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/ui_image.hpp"

namespace brindle {

namespace {

Transform* transformOf(const Ref<GameObject>& object) {
    return object ? &object->transform() : nullptr;
}

void stopIfPlaying(AudioSource& source) {
    if (source.clip() && source.isPlaying()) source.stop();
}

}  // namespace

int characterButtonIndex(const GameObject* button) {
    if (!button) {
        logError("character button: no button given");
        return -1;
    }
    const std::string& name = button->name();
    int index = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a non-negative number: "7" gives 7, while "7a", "-1", an empty name
    // and a number too big for int give -1. There is no upper limit here, so callers check against
    // their own lists.
    if (ec != std::errc() || end != name.data() + name.size() || index < 0) {
        logError("character button '" + button->path() + "': the name is not a character index");
        return -1;
    }
    return index;
}

void menuInfo::start() {
    cur = this;
}

void menuInfo::onEnable() {
    open = true;
    // Fonts are set before the panel is activated, so it appears with the font for the current
    // language.
    applyLanguageFonts();
    setActiveIfSet(panelUI, true);
}

void menuInfo::onDisable() {
    setActiveIfSet(panelUI, false);
}

ui::Text* menuInfo::titleText() const {
    return componentAt<ui::Text>(transformOf(panelUI), {0, 0});
}

ui::Text* menuInfo::descriptionText() const {
    return componentAt<ui::Text>(transformOf(panelUI), {0, 1, 0});
}

void menuInfo::applyLanguageFonts() {
    const bool turki = MC && MC->language == "turki";
    std::shared_ptr<Font> font;
    const PanelFontSource* source = MC ? MC->gameObject().getComponent<PanelFontSource>() : nullptr;
    // "turki" needs entry 1 and so at least two fonts; other languages use entry 0. With a single
    // font "turki" gets none, not entry 0.
    if (source && source->panelFonts().size() > (turki ? 1u : 0u)) font = source->panelFonts()[turki ? 1 : 0];
    if (!font)
        logWarning("menuInfo: no interface font " + std::string(turki ? "1" : "0") +
                   " on the scene controller");
    // openDataText wraps right-to-left text with this style, so it must carry the same font as the
    // panel for the line breaks to fit.
    if (font) deskripsiStyle.font = font;
    if (ui::Text* title = titleText()) {
        // The style is set both ways because the title would otherwise stay bold after a change
        // from "turki".
        title->setFontStyle(turki ? ui::FontStyle::Bold : ui::FontStyle::Normal);
        if (font) title->setFont(font);
    }
    if (!font) return;
    if (ui::Text* description = descriptionText()) description->setFont(font);
    for (int i : {2, 3})
        if (auto* text = componentAt<ui::Text>(transformOf(panelUI), {0, i})) text->setFont(font);
}

void menuInfo::PilCharOnLibrary(GameObject* pilihan) {
    if (!MC) {
        logError("menuInfo: no scene controller");
        return;
    }
    MC->playClick();
    const int pos = characterButtonIndex(pilihan);
    // A null button also gives -1, so pilihan can be used below without another test.
    if (pos < 0) return;
    if (object3DParent) {
        // Clears any scale or rotation left on the parent from viewing the previous character.
        object3DParent->setLocalScale({1, 1, 1});
        object3DParent->setLocalEulerAngles({0, 0, 0});
    }
    if (pos < static_cast<int>(MC->occupationList.size()))
        jobName = MC->occupationList[static_cast<size_t>(pos)];
    if (MC->ADesc && MC->ADesc->AS) stopIfPlaying(*MC->ADesc->AS);
    // The models already stand in their library slots, so only the information object and the
    // texts change.
    MC->Active3DInfo(pos);
    startRoutine(MC->openDataText(pos));
    if (listbarObj) {
        listbarObj->transform().setParent(&pilihan->transform());
        listbarObj->transform().setLocalPosition({0, 0, 0});
        if (auto* bar = componentAt<ui::Image>(&listbarObj->transform(), {0});
            bar && pos < static_cast<int>(colorCon.size()))
            bar->setColor(Color::fromColor32(colorCon[static_cast<size_t>(pos)]));
        listbarObj->setActive(true);
    }
    if (pos == 0)
        if (auto* animation = componentAt<Animation>(slot(MC->object3dList, 0), {0}))
            animation->play("anim2");
}

void menuInfo::backHome() {
    if (GameObject* logo = GameObject::find("logo"))
        if (auto* image = logo->getComponent<ui::Image>()) image->setEnabled(true);
    setActiveIfSet(listbarObj, false);
    if (!MC) return;
    // ActiveARMenu plays the click itself, so this handler does not.
    MC->ActiveARMenu();
    if (MC->AudioBtnDescription && MC->AudioBtnDescription->activeInHierarchy()) {
        MC->AudioBtnDescription->setActive(false);
        setActiveIfSet(listbarObj, false);
        if (MC->ADesc && MC->ADesc->AS) {
            // Stopping alone is not enough: a narration still in its one-second wait calls play
            // afterwards, and the mute keeps that silent. MenuAR::pilCharacter lifts it.
            MC->ADesc->AS->setMute(true);
            stopIfPlaying(*MC->ADesc->AS);
        }
    }
}

void menuInfo::shareInfo() {
    if (MC) MC->playClick();
    Engine::current().services().browser().openUrl(encyclopediaBaseAddress + jobName);
}

void menuInfo::OpenFooterBar() {
    // onEnable sets the flag to true, so the first call after it fires "of". The flag flips even
    // when there is no footer object.
    open = !open;
    if (!FootbarObj) return;
    if (auto* animator = FootbarObj->getComponent<Animator>()) animator->setTrigger(open ? "on" : "of");
}

void menuInfo::describe(ClassBuilder<menuInfo>& c) {
    c.field("MC", &menuInfo::MC)
        .field("colorCon", &menuInfo::colorCon)
        .field("object3DParent", &menuInfo::object3DParent)
        .field("deskripsiStyle", &menuInfo::deskripsiStyle)
        .field("listbarObj", &menuInfo::listbarObj)
        .field("FootbarObj", &menuInfo::FootbarObj)
        .field("panelUI", &menuInfo::panelUI)
        .field("encyclopediaBaseAddress", &menuInfo::encyclopediaBaseAddress)
        .method("PilCharOnLibrary", &menuInfo::PilCharOnLibrary)
        .method("backHome", &menuInfo::backHome)
        .method("shareInfo", &menuInfo::shareInfo)
        .method("OpenFooterBar", &menuInfo::OpenFooterBar);
}

}  // namespace brindle
