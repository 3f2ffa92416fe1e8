/*
 * Moves one set of model transforms between gallery holders and page holders, so a model is in one
 * place at a time and opening or closing the gallery is mostly reparenting. Lists are matched by
 * index: model k, page k and gallery holder k belong together, and a missing entry is skipped so
 * that the others still move. Music, click sound and stereo mode are switched here too, and
 * leaving the scene depends on the mode and a stored setting.
 */
#include "colouring/coloring_menu.hpp"

#include "base/log.hpp"
#include "platform/animation.hpp"
#include "platform/class_registry.hpp"
#include "platform/device.hpp"
#include "platform/renderer.hpp"
#include "platform/scene_manager.hpp"
#include "platform/settings.hpp"
#include "shell/firebase_manager.hpp"

namespace brindle {

namespace {

// Gives null both for an index past the end and for an empty reference, so callers need one check.
// k counts from 0; only the upper end is tested.
Transform* entry(const std::vector<Ref<Transform>>& list, int k) {
    return k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)].get() : nullptr;
}

// A null parent gives null, so calls can be nested: childOf(entry(list, k), 1) needs no check in
// between.
Transform* childOf(Transform* parent, int index) {
    return parent && index < parent->childCount() ? &parent->child(index) : nullptr;
}

void placeUnder(Transform& model, Transform& holder) {
    // The parent changes first because the local values below are measured from it; zero offset,
    // zero rotation and scale 1 then place the model exactly on its holder.
    model.setParent(&holder);
    model.setLocalPosition({0, 0, 0});
    model.setLocalEulerAngles({0, 0, 0});
    model.setLocalScale({1, 1, 1});
}

void showRenderers(Transform& model, bool shown) {
    // The true argument takes in renderers on inactive objects, so parts that are switched off now
    // have the right state when they are activated later.
    for (Renderer* r : model.gameObject().getComponentsInChildren<Renderer>(true)) r->setEnabled(shown);
}

void setActive(const Ref<GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

// Model 0's figure plays "anim2" each time the gallery opens or closes.
void playModelZeroAnimation(const std::vector<Ref<Transform>>& models) {
    if (Transform* figure = childOf(entry(models, 0), 0))
        if (auto* animation = figure->gameObject().getComponent<Animation>()) animation->play("anim2");
}

}  // namespace

void ColoringMenu::start() {
    if (FirebaseManager::instance) FirebaseManager::instance->analytics().SelectedScreenARColoringMode();
    if (DeviceInfo::current().deviceModel.find("iPad") != std::string::npos) setActive(arvrbtn, false);
}

void ColoringMenu::playClick() const {
    if (cliks) cliks->play();
}

AudioSource* ColoringMenu::music() const {
    // Takes the first source that is not `cliks`; with more than two sources on the object, their
    // order decides which one counts as music.
    for (AudioSource* source : gameObject().getComponents<AudioSource>())
        if (source != cliks.get()) return source;
    return nullptr;
}

void ColoringMenu::openGallery() {
    playClick();
    if (!Menu.empty()) setActive(Menu[0], false);
    if (Menu.size() > 1) setActive(Menu[1], true);
    // The camera is off while the gallery is open; ClosedGallery() turns it on again.
    if (camera) camera->setEnabled(false);
    playModelZeroAnimation(Object3dList);
    // Runs over the fixed 26 slots rather than the list size: with 20 models, slots 20 to 25 each
    // log a warning, and with 30 models the last four stay where they are.
    for (int k = 0; k < kGallerySlots; ++k) {
        Transform* model = entry(Object3dList, k);
        Transform* holder = childOf(galleryParent.get(), k);
        if (!model || !holder) {
            logWarning("ColoringMenu: gallery slot " + std::to_string(k) + " has no model or holder");
            continue;
        }
        showRenderers(*model, true);
        placeUnder(*model, *holder);
        // Needed besides the renderers: an enabled renderer on an inactive object still draws
        // nothing.
        model->gameObject().setActive(true);
    }
    setActive(Panelgallery, true);
}

void ColoringMenu::ClosedGallery() {
    playClick();
    if (!Menu.empty()) setActive(Menu[0], true);
    if (Menu.size() > 1) setActive(Menu[1], false);
    if (camera) camera->setEnabled(true);
    playModelZeroAnimation(Object3dList);
    // Covers the whole list, not just the gallery slots, so models beyond the first 26 are also
    // hidden and put back on their pages.
    for (int k = 0; k < static_cast<int>(Object3dList.size()); ++k) {
        Transform* model = entry(Object3dList, k);
        if (!model) continue;
        // Hidden before the page is looked up, so a model without a page holder disappears too,
        // though it keeps its present parent.
        showRenderers(*model, false);
        if (Transform* upright = childOf(entry(MarkerList, k), 1))
            placeUnder(*model, *upright);
        else
            logWarning("ColoringMenu: model " + std::to_string(k) + " has no page with a model holder");
    }
    setActive(Panelgallery, false);
}

void ColoringMenu::mute(GameObject* gm) {
    playClick();
    AudioSource* bgm = music();
    // The music's playing state decides the direction; no separate mute flag is kept. Without a
    // music source the second branch runs each time, leaving the click audible and the indicator
    // hidden.
    if (bgm && bgm->isPlaying()) {
        bgm->pause();
        if (cliks) cliks->setMute(true);
        if (gm) gm->setActive(true);
    } else {
        if (bgm) bgm->play();
        if (cliks) cliks->setMute(false);
        if (gm) gm->setActive(false);
    }
}

const char* ColoringMenu::leavingScene(const std::string& menuSetting) {
    // Only the exact text "ColorMe" leads to "menu"; an empty or other value leads to "Brindle".
    return menuSetting != "ColorMe" ? "Brindle" : "menu";
}

void ColoringMenu::BackMenu() {
    playClick();
    // In stereo mode the first call only turns the mode off; since VRMode flips at once, a second
    // call loads the scene.
    if (VRMode) {
        switchARVR();
        return;
    }
    SceneManager::loadScene(leavingScene(SettingsStore::current().getString("menu")));
}

void ColoringMenu::rotate90degree() {
    playClick();
    // Flipped before the holder is chosen: the first press makes it true and moves the models to
    // child 2, the next one moves them back to child 1.
    rotated = !rotated;
    const int holder = rotated ? 2 : 1;
    for (int k = 0; k < static_cast<int>(Object3dList.size()); ++k) {
        Transform* model = entry(Object3dList, k);
        if (!model) continue;
        // A page without that holder leaves its model where it was, while `rotated` still changes
        // for all pages.
        if (Transform* target = childOf(entry(MarkerList, k), holder))
            placeUnder(*model, *target);
        else
            logWarning("ColoringMenu: page " + std::to_string(k) + " has no holder " +
                       std::to_string(holder));
    }
    // The holders are what the pinch zoom scales; a turn starts both afresh.
    for (const auto& page : MarkerList)
        for (int h : {1, 2})
            if (Transform* t = childOf(page.get(), h)) t->setLocalScale({1, 1, 1});
}

void ColoringMenu::describe(ClassBuilder<ColoringMenu>& c) {
    c.field("Menu", &ColoringMenu::Menu)
        .field("cliks", &ColoringMenu::cliks)
        .field("Object3dList", &ColoringMenu::Object3dList)
        .field("MarkerList", &ColoringMenu::MarkerList)
        .field("galleryParent", &ColoringMenu::galleryParent)
        .field("camera", &ColoringMenu::camera)
        .field("arvrbtn", &ColoringMenu::arvrbtn)
        .field("Panelgallery", &ColoringMenu::Panelgallery)
        .field("_arvrCamera", &ColoringMenu::_arvrCamera)
        .field("ARCanvas", &ColoringMenu::ARCanvas)
        .method("openGallery", &ColoringMenu::openGallery)
        .method("ClosedGallery", &ColoringMenu::ClosedGallery)
        .method("mute", &ColoringMenu::mute)
        .method("BackMenu", &ColoringMenu::BackMenu)
        .method("rotate90degree", &ColoringMenu::rotate90degree)
        .method("switchARVR", &ColoringMenu::switchARVR)
        .method("CameraGlass", &ColoringMenu::CameraGlass)
        .method("NormalCam", &ColoringMenu::NormalCam);
}

}  // namespace brindle
