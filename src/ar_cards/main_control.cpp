/*
 * Moves one set of character models between the cards and the library and switches the two camera
 * rigs to match. ActiveInteractiveMenu fills the library and ActiveARMenu takes the models back,
 * while rotate90degree moves them between the two holders of each card. Text and sound follow
 * later in routines: openDataText stores the shaped description in menuInfo::infoData, fills the
 * panel if it is active, plays the spoken name and then starts AddVoice for the narration. A model
 * or holder that cannot be found is skipped, so one gap in the scene does not stop the other
 * characters.
 */
#include "ar_cards/main_control.hpp"

#include <cmath>

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/content_location.hpp"
#include "ar_cards/hierarchy.hpp"
#include "ar_cards/menu_ar.hpp"
#include "ar_cards/menu_info.hpp"
#include "base/log.hpp"
#include "platform/animation.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/renderer.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/screen.hpp"
#include "platform/ui_text.hpp"
#include "shell/firebase_manager.hpp"

namespace brindle {

namespace {

// The parent is set first because the local values are relative to it; resetting them afterwards
// leaves the model with exactly the holder's position, rotation and scale.
void placeUnder(Transform& model, Transform* parent) {
    model.setParent(parent);
    model.setLocalPosition({0, 0, 0});
    model.setLocalEulerAngles({0, 0, 0});
    model.setLocalScale({1, 1, 1});
}

void setTextAt(Transform* from, std::initializer_list<int> path, const std::string& text) {
    if (auto* label = componentAt<ui::Text>(from, path)) label->setText(text);
}

Transform* transformOf(const Ref<GameObject>& object) {
    return object ? &object->transform() : nullptr;
}

}  // namespace

// The match is exact and lower-case; every other name takes the unshaped path in openDataText.
bool MainControl::isRightToLeft(std::string_view language) {
    return language == "arabic" || language == "persian" || language == "hebrew";
}

// AddVoice and MenuAR::pilCharacter both ask this, so the narration button and the narration
// itself depend on the same list.
bool MainControl::isNarrated(std::string_view language) {
    return language == "japanese" || language == "turki" || language == "english" || language == "english_uk";
}

void MainControl::awake() {
    const ContentLocation info = contentLocation(
        DeviceInfo::current().platform, FileSystem::current().folders().dataPath, "Resources/InfoData/");
    thumbTexPath = info.path;
    DefaultPathData = info.url;
    // A substring test, so a longer model name such as "iPad8,1" matches too.
    if (DeviceInfo::current().deviceModel.find("iPad") != std::string::npos) {
        if (GameObject* arvr = GameObject::find("ARVR")) arvr->setActive(false);
    }
}

void MainControl::start() {
    if (FirebaseManager::instance) FirebaseManager::instance->analytics().SelectedScreenARCardMode();
}

// The source sits on the model's own object and so travels with it between card and library.
// Callers must test for null, which means no model or no source.
AudioSource* MainControl::spokenName(int index) const {
    Transform* model = slot(object3dList, index);
    return model ? model->gameObject().getComponent<AudioSource>() : nullptr;
}

void MainControl::playClick() const {
    if (clicks) clicks->play();
}

void MainControl::showCamera(int index, bool active) const {
    if (GameObject* rig = slot(myCamera, index)) rig->setActive(active);
}

void MainControl::ActiveInteractiveMenu(int posData) {
    for (int i = 0; i < kCharacterCount; ++i) {
        Transform* model = slot(object3dList, i);
        Transform* librarySlot = childAt(galeryParentList.get(), {i});
        if (!model || !librarySlot) {
            logWarning("MainControl: character " + std::to_string(i) + " has no model or library slot");
            continue;
        }
        // ActiveARMenu switches the renderers off as well as the object, so activating the object
        // alone would leave the model invisible.
        enableAllBelow<Renderer>(model->gameObject(), true);
        placeUnder(*model, librarySlot);
        model->gameObject().setActive(true);
    }
    if (galeryParentList) galeryParentList->setLocalScale({1, 1, 1});
    // The library rig goes on before the AR rig goes off further down, so the switch has no moment
    // with both off.
    showCamera(0, true);
    Active3DInfo(posData);
    // An index outside the list leaves jobName at its previous value.
    if (posData >= 0 && posData < static_cast<int>(occupationList.size()))
        menuInfo::jobName = occupationList[static_cast<size_t>(posData)];
    startRoutine(openDataText(posData));
    showCamera(1, false);
    // This is always model 0, whichever character was chosen.
    if (auto* animation = componentAt<Animation>(slot(object3dList, 0), {0})) animation->play("anim2");
}

void MainControl::Active3DInfo(int pos3D) {
    // All are hidden before one is shown, so an index outside the list ends with none visible.
    for (int i = 0; i < kCharacterCount; ++i)
        if (GameObject* info = slot(info3D, i)) info->setActive(false);
    if (GameObject* chosen = slot(info3D, pos3D)) chosen->setActive(true);
}

void MainControl::ActiveARMenu() {
    playClick();
    for (int i = 0; i < kCharacterCount; ++i) {
        Transform* model = slot(object3dList, i);
        Transform* upright = childAt(slot(MarkerList, i), {0});
        if (!model || !upright) {
            logWarning("MainControl: character " + std::to_string(i) + " has no model or card holder");
            continue;
        }
        // With renderers off and the object inactive, a model put back on its card stays unseen
        // until the card's tracker shows it.
        enableAllBelow<Renderer>(model->gameObject(), false);
        placeUnder(*model, upright);
        model->gameObject().setActive(false);
    }
    showCamera(1, true);
    showCamera(0, false);
}

// Only the cameras change here. Models standing in library slots stay there; ActiveARMenu is the
// call that brings them back.
void MainControl::ActiveARMenu2() {
    playClick();
    showCamera(1, true);
    showCamera(0, false);
}

void MainControl::ActiveGalleryMenu() {
    playClick();
    showCamera(1, false);
    showCamera(0, false);
}

void MainControl::rotate90degree() {
    playClick();
    // With rotated false this picks holder 1 and sets the flag; the next call picks holder 0 and
    // clears it.
    const int holder = rotated ? 0 : 1;
    rotated = holder == 1;
    for (int i = 0; i < static_cast<int>(object3dList.size()); ++i) {
        Transform* model = slot(object3dList, i);
        if (!model) continue;
        Transform* target = childAt(slot(MarkerList, i), {holder});
        if (!target) {
            logWarning("MainControl: card " + std::to_string(i) + " has no holder " + std::to_string(holder));
            continue;
        }
        // The pose is reset to neutral, so the turn itself comes from the holder.
        placeUnder(*model, target);
    }
    for (const auto& card : MarkerList) {
        // The scale is set, not multiplied, so repeated turns do not make the models grow.
        for (int h = 0; h < 2; ++h)
            if (Transform* t = childAt(card.get(), {h})) t->setLocalScale({2, 2, 2});
    }
}

Routine MainControl::openDataText(int posData) {
    // The controller can be destroyed during the wait, so no member may be touched after it until
    // this reference has been tested.
    Ref<MainControl> self(this);
    co_await seconds(0.15);
    if (!self) co_return;
    const bool known = posData >= 0 && posData < static_cast<int>(DescList.size());
    // An unknown index gives an empty text, which replaces the previous character's description
    // instead of leaving it on the panel.
    const std::string description = known ? DescList[static_cast<size_t>(posData)] : std::string();
    if (!known) logWarning("MainControl: no description for character " + std::to_string(posData));
    menuInfo* panel = menuInfo::cur.get();
    if (!isRightToLeft(language)) {
        menuInfo::infoData = description;
    } else if (panel) {
        // The size must be set before shaping, which receives this style together with the wrap
        // width. On a screen 1080 high the size is 21 (21.6 rounded down) and the width 324.
        panel->deskripsiStyle.fontSize = static_cast<int>(std::floor(0.02 * Screen::height()));
        menuInfo::infoData =
            RtlShaper::current().shapeWrapped(description, 0.3f * static_cast<float>(Screen::height()),
                                              panel->deskripsiStyle, RtlDigits::Western, true);
    } else {
        // Without a panel there is no style to measure with, so the text is shaped but not
        // wrapped.
        menuInfo::infoData = RtlShaper::current().shape(description, RtlDigits::Western, true);
    }
    if (panel && panel->gameObject().activeSelf()) {
        const std::string name = posData >= 0 && posData < static_cast<int>(occupationList.size())
                                     ? occupationList[static_cast<size_t>(posData)]
                                     : std::string();
        setTextAt(transformOf(panel->panelUI), {0, 0}, name);
        setTextAt(transformOf(panel->listbarObj), {0, 0}, name);
        setTextAt(transformOf(panel->panelUI), {0, 1, 0}, menuInfo::infoData);
    }
    if (AudioSource* name = spokenName(posData); name && name->clip()) name->play();
    startRoutine(AddVoice(posData));
}

void MainControl::addVoiceDesc(int positionObj) {
    startRoutine(AddVoice(positionObj));
}

Routine MainControl::AddVoice(int positionObj) {
    if (!isNarrated(language) || MenuAR::mutes) co_return;
    Ref<AudioDesc> narration = ADesc;
    if (!narration || !narration->AS) co_return;
    AudioSource& source = *narration->AS;
    // Stopping before the wait cuts off the previous narration at once.
    source.stop();
    const auto& clips = narration->AC;
    // An index without a clip clears the source, so the previous character's narration cannot be
    // played for this one.
    source.setClip(positionObj >= 0 && positionObj < static_cast<int>(clips.size())
                       ? clips[static_cast<size_t>(positionObj)]
                       : nullptr);
    co_await seconds(1.0);
    // Both references are tested again because either object may have gone during the wait; the
    // local `source` must not be used past it.
    if (narration && narration->AS) narration->AS->play();
}

void MainControl::describe(ClassBuilder<MainControl>& c) {
    // thumbTexPath and DefaultPathData are not registered, since awake computes them.
    c.field("audioListener", &MainControl::audioListener)
        .field("bgmAudioSource", &MainControl::bgmAudioSource)
        .field("ADesc", &MainControl::ADesc)
        .field("myCamera", &MainControl::myCamera)
        .field("info3D", &MainControl::info3D)
        .field("arpanel", &MainControl::arpanel)
        .field("AudioBtnDescription", &MainControl::AudioBtnDescription)
        .field("object3dList", &MainControl::object3dList)
        .field("MarkerList", &MainControl::MarkerList)
        .field("galeryParentList", &MainControl::galeryParentList)
        .field("occupationList", &MainControl::occupationList)
        .field("DescList", &MainControl::DescList)
        .field("language", &MainControl::language)
        .field("loading", &MainControl::loading)
        .field("rotated", &MainControl::rotated)
        .field("clicks", &MainControl::clicks)
        .method("ActiveInteractiveMenu", &MainControl::ActiveInteractiveMenu)
        .method("ActiveARMenu", &MainControl::ActiveARMenu)
        .method("ActiveARMenu2", &MainControl::ActiveARMenu2)
        .method("ActiveGalleryMenu", &MainControl::ActiveGalleryMenu)
        .method("Active3DInfo", &MainControl::Active3DInfo)
        .method("rotate90degree", &MainControl::rotate90degree)
        .method("addVoiceDesc", &MainControl::addVoiceDesc);
}

}  // namespace brindle
