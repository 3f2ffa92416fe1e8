/*
 * Answers the buttons of the AR scene: panels, side bar, character choice, sound and the ways out.
 * Handlers play the click and then act mostly through MC, which holds the models, cameras and
 * sound sources. Choosing a character checks the index, silences the old narration and hands over
 * to MC->ActiveInteractiveMenu before marking the button. The static `mutes` is shared with the
 * narration routine, which plays nothing while it is set. The back key and the colouring button
 * meet in leaveStereoMode when the stereo view is on.
 */
#include "ar_cards/menu_ar.hpp"

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/hierarchy.hpp"
#include "ar_cards/menu_info.hpp"
#include "ar_cards/scene_language.hpp"
#include "ar_cards/stereo_view_switch.hpp"
#include "base/log.hpp"
#include "platform/animator.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"
#include "platform/file_system.hpp"
#include "platform/input.hpp"
#include "platform/scene_manager.hpp"
#include "platform/settings.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "shell/exit_menu.hpp"
#include "shell/firebase_manager.hpp"

namespace brindle {

void MenuAR::awake() {
    current = this;
    if (DeviceInfo::current().deviceModel.find("iPad") != std::string::npos) {
        if (GameObject* hidden = panel(kIPadPanel)) hidden->setActive(false);
    }
    open = false;
    const PlatformKind platform = DeviceInfo::current().platform;
    const DataFolders& folders = FileSystem::current().folders();
    const bool mobile = platform == PlatformKind::Android || platform == PlatformKind::IOS;
    // Mobile platforms use the persistent folder, the others the data folder. A failure to create
    // the directory is only logged, and the set-up goes on.
    thumbTexPath = (mobile ? folders.persistent : folders.dataPath) + "/Gallery/";
    if (!FileSystem::directoryExists(thumbTexPath) && !FileSystem::createDirectory(thumbTexPath))
        logWarning("MenuAR: cannot create " + thumbTexPath);
    SceneLanguageLoader* language = MC ? MC->gameObject().getComponent<SceneLanguageLoader>() : nullptr;
    if (!language) {
        logWarning("MenuAR: no language manager on the scene controller");
        return;
    }
    language->langFist();
}

void MenuAR::onEnable() {
    if (MC) setActiveIfSet(MC->arpanel, true);
}

void MenuAR::onDisable() {
    if (MC) setActiveIfSet(MC->arpanel, false);
}

GameObject* MenuAR::panel(int index) const {
    return slot(panerARObj, index);
}

void MenuAR::playClick() const {
    if (MC) MC->playClick();
}

void MenuAR::setSideBar(bool opened) {
    // The flag changes even without an animator, so sideBars keeps alternating.
    open = opened;
    if (Animator* animator = sidebarObj ? sidebarObj->getComponent<Animator>() : nullptr)
        animator->setBool("bar", opened);
}

void MenuAR::openARpanel(int pos) {
    playClick();
    // The whole group is cleared first, so at most one of slots 0 to 14 is on afterwards. Opening
    // slot 16, for example, also leaves all of these hidden.
    for (int i = 0; i < kExclusivePanels; ++i)
        if (GameObject* p = panel(i)) p->setActive(false);
    if (GameObject* shown = panel(pos))
        shown->setActive(true);
    else
        logWarning("MenuAR: no panel " + std::to_string(pos));
}

void MenuAR::sideBars() {
    playClick();
    setSideBar(!open);
}

void MenuAR::Captureactipe() {
    playClick();
    if (open) setSideBar(false);
}

void MenuAR::Captureoff() {
    playClick();
    // Only the flag is cleared and the animator is left as it is, so the next sideBars call sets
    // "bar" to true.
    open = false;
}

void MenuAR::pilCharacter(GameObject* pilihan) {
    playClick();
    if (!MC || !pilihan) return;
    const int posData = characterButtonIndex(pilihan);
    // A name that is not an index arrives as -1 and is refused here. The upper bound lets the code
    // below read occupationList without another test; colorCon may be shorter and has its own.
    if (posData < 0 || posData >= static_cast<int>(MC->occupationList.size())) {
        logWarning("MenuAR: no character " + std::to_string(posData));
        return;
    }
    if (AudioDesc* narration = MC->ADesc.get(); narration && narration->AS) {
        // The old narration must stop before the new character's routines are started.
        narration->AS->stop();
        // menuInfo::backHome can leave this source muted, and without this the next narration
        // would be silent. The mute is kept while narration->child is active; a missing child
        // counts as inactive.
        if (!narration->child || !narration->child->activeSelf()) narration->AS->setMute(false);
    }
    if (FirebaseManager::instance) {
        if (GameObject* info = slot(MC->info3D, posData))
            FirebaseManager::instance->analytics().AnalyticsSelectObjectLibraryMode(info->name());
    }
    MC->ActiveInteractiveMenu(posData);
    if (listbarObj) {
        // The one bar is moved from button to button. Zeroing its local position after the new
        // parent is set puts it at that button's origin.
        listbarObj->transform().setParent(&pilihan->transform());
        listbarObj->transform().setLocalPosition({0, 0, 0});
        Transform* bar = childAt(&listbarObj->transform(), {0});
        if (auto* image = bar ? bar->gameObject().getComponent<ui::Image>() : nullptr;
            image && posData < static_cast<int>(colorCon.size()))
            image->setColor(Color::fromColor32(colorCon[static_cast<size_t>(posData)]));
        if (auto* name = componentAt<ui::Text>(bar, {0}))
            name->setText(MC->occupationList[static_cast<size_t>(posData)]);
    }
    // Only the image is disabled, so the logo object itself stays active; backHome enables the
    // image of the object named "logo" again.
    if (auto* image = logo ? logo->getComponent<ui::Image>() : nullptr) image->setEnabled(false);
    GameObject* narrationButton = MC->AudioBtnDescription.get();
    // The button appears under the same two conditions that AddVoice checks, sound on and a
    // narrated language, so it is not offered where nothing would be spoken.
    if (narrationButton && !narrationButton->activeInHierarchy() && !mutes &&
        MainControl::isNarrated(MC->language))
        narrationButton->setActive(true);
}

void MenuAR::setupMusic() {
    playClick();
    if (!MC) return;
    // The old value of `mutes` gives the direction. If it is false, turnOn is false: music pauses,
    // narration stops, `mutes` becomes true, the listener is disabled and gm is shown.
    const bool turnOn = mutes;
    if (turnOn) {
        mutes = false;
        if (MC->bgmAudioSource) MC->bgmAudioSource->play();
    } else {
        // Music is paused so that it keeps its place, while narration is stopped for good and
        // starts again only with a new request.
        if (MC->bgmAudioSource) MC->bgmAudioSource->pause();
        if (MC->ADesc && MC->ADesc->AS) MC->ADesc->AS->stop();
        mutes = true;
    }
    if (MC->audioListener) MC->audioListener->setEnabled(turnOn);
    if (MC->clicks) MC->clicks->setMute(!turnOn);
    setActiveIfSet(gm, !turnOn);
    // The spoken names sit on the models, so each source is muted separately; models without one
    // are skipped.
    for (int i = 0; i < static_cast<int>(MC->object3dList.size()); ++i)
        if (AudioSource* voice = MC->spokenName(i)) voice->setMute(!turnOn);
}

void MenuAR::closeInstruction(GameObject* obj) {
    playClick();
    // This works once: after statusMenu becomes 1, here or in getthecard, further calls only play
    // the click.
    if (statusMenu != 0) return;
    statusMenu = 1;
    if (obj) obj->setActive(false);
}

void MenuAR::getthecard(GameObject* obj) {
    playClick();
    Engine::current().services().browser().openUrl(cardInformationAddress);
    statusMenu = 1;
    if (obj) obj->setActive(false);
}

bool MenuAR::stereoMode() const {
    // A scene without an exit menu counts as not being in stereo mode.
    return exitMenu::Current && exitMenu::Current->VRMode();
}

// The back key plays the click sound here, the colouring button before it comes here.
void MenuAR::leaveStereoMode(bool click) {
    setActiveIfSet(logo, true);
    if (click) playClick();
    if (auto* stereo = gameObject().getComponent<StereoViewSwitch>())
        stereo->switchARVR();
    else
        logWarning("MenuAR: no stereo switch beside the menu");
    if (GameObject* p = panel(kIPadPanel)) p->setActive(true);
}

// The flag is clear once the switch has run, so the later passes of the frame leave it alone.
void MenuAR::onGUI() {
    if (startReady && stereoMode() && Input::backKeyDown()) leaveStereoMode(true);
}

void MenuAR::openColorMe(std::string sceneName) {
    playClick();
    if (stereoMode()) {
        // The click has already been played above, hence false. The scene is not loaded by this
        // tap; a second one is needed after the mode has ended.
        leaveStereoMode(false);
        return;
    }
    if (MC) MC->loading = true;
    // If the setting holds "PageA", a call with "PageA" loads "menu", while a call with "PageB"
    // loads "PageB".
    const bool fromChooser = SettingsStore::current().getString("menu") == sceneName;
    SceneManager::loadScene(fromChooser ? std::string("menu") : sceneName);
}

void MenuAR::closeMenu(GameObject* target) {
    playClick();
    if (target) target->setActive(false);
}

void MenuAR::describe(ClassBuilder<MenuAR>& c) {
    // The static flags and thumbTexPath are not registered; awake works out the path on each
    // creation.
    c.field("MC", &MenuAR::MC)
        .field("colorCon", &MenuAR::colorCon)
        .field("ARCanvas", &MenuAR::ARCanvas)
        .field("sidebarObj", &MenuAR::sidebarObj)
        .field("listbarObj", &MenuAR::listbarObj)
        .field("logo", &MenuAR::logo)
        .field("gm", &MenuAR::gm)
        .field("panerARObj", &MenuAR::panerARObj)
        .field("statusMenu", &MenuAR::statusMenu)
        .field("cardInformationAddress", &MenuAR::cardInformationAddress)
        .method("openARpanel", &MenuAR::openARpanel)
        .method("sideBars", &MenuAR::sideBars)
        .method("Captureactipe", &MenuAR::Captureactipe)
        .method("Captureoff", &MenuAR::Captureoff)
        .method("pilCharacter", &MenuAR::pilCharacter)
        .method("setupMusic", &MenuAR::setupMusic)
        .method("closeInstruction", &MenuAR::closeInstruction)
        .method("getthecard", &MenuAR::getthecard)
        .method("openColorMe", &MenuAR::openColorMe)
        .method("closeMenu", &MenuAR::closeMenu);
}

}  // namespace brindle
