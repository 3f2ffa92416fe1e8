/*
 * Shows the content below an image target when the target is found and hides it when it is lost.
 * The object's name picks one of two layouts: a card shows the contents of children 0 and 1 and
 * plays the spoken name, while a colouring page shows those of children 1 and 2 and hands itself
 * to the page-capture component. awake() subscribes to the target's events; start() looks up the
 * scene's partners and then brings the content in line with the tracking state. A colouring kept
 * from earlier is put back on the material at each find.
 */
#include "ar_cards/image_tracker.hpp"

#include "ar_cards/audio_desc.hpp"
#include "ar_cards/hierarchy.hpp"
#include "base/log.hpp"
#include "colouring/coloring_save_data.hpp"
#include "platform/class_registry.hpp"
#include "platform/collider.hpp"
#include "platform/graphics_device.hpp"
#include "platform/renderer.hpp"
#include "platform/scene.hpp"
#include "shell/firebase_manager.hpp"

namespace brindle {

namespace {

// Child `holder` of the target: shows or hides its first child and reports whether it had one.
GameObject* holderContent(Transform& target, int holder) {
    // Only looks the object up and leaves its active state alone; null when the holder or its
    // first child is missing.
    Transform* content = childAt(&target, {holder, 0});
    return content ? &content->gameObject() : nullptr;
}

void showAndPlay(GameObject& content) {
    content.setActive(true);
    if (auto* sound = content.getComponent<AudioSource>()) sound->play();
}

}  // namespace

// Case-sensitive, and matches anywhere in the name. Renaming the object can therefore switch its
// layout, and it also changes the key its kept colouring is looked up by.
bool ImageTracker::isCardTarget() const {
    return name().find("Card") != std::string::npos;
}

std::string ImageTracker::analyticsKey() const {
    std::string key = name();
    constexpr std::string_view kUnlock = "_Unlock";
    // The search resumes where the text was cut, so repeats in a row go too: "Cat_Unlock_Unlock"
    // becomes "Cat_Unlock", then "Cat".
    for (size_t at = key.find(kUnlock); at != std::string::npos; at = key.find(kUnlock, at))
        key.erase(at, kUnlock.size());
    return key;
}

void ImageTracker::awake() {
    _imageTarget = gameObject().getComponent<ImageTargetBehaviour>();
    // Without a target no listener is added, but start() still runs and hides the content.
    if (!_imageTarget) {
        logError("ImageTracker '" + gameObject().path() + "': no image target on the object");
        return;
    }
    // The listeners hold a Ref and test it at each call, so that one called after this component
    // is gone does nothing.
    Ref<ImageTracker> self(this);
    _imageTarget->onTargetFound.addListener([self] {
        if (self) self->OnTracked();
    });
    _imageTarget->onTargetLost.addListener([self] {
        if (self) self->OnUntracked();
    });
}

void ImageTracker::start() {
    if (auto kept = ColoringSaveData::GetColoringMetaData(name())) {
        _coloringTextureMeta = kept->savedMeta;
        _coloringTexture2D = kept->savedTexture;
    }
    // The plain shader holds until putKeptColouringBack() switches the material to the colouring
    // one.
    if (ColoringMaterial) ColoringMaterial->setShaderName("dobelSided");
    // Only one partner is looked up: MC stays unset on a page and getUVMeshFromMarker on a card,
    // so shared code has to test them.
    if (isCardTarget()) {
        GameObject* controller = GameObject::find("MainControl");
        MC = controller ? controller->getComponent<MainControl>() : nullptr;
        if (!MC) logError("ImageTracker '" + gameObject().path() + "': no MainControl in the scene");
    } else {
        getUVMeshFromMarker = findObjectOfType<GetUVMeshFromMarker>();
        if (!getUVMeshFromMarker)
            logError("ImageTracker '" + gameObject().path() + "': no page-capture component");
    }
    // Comes after the lookups because OnUntracked() uses both partners. A target found before
    // start() had its event handled without them, so the found state is replayed on top of the
    // hidden one.
    OnUntracked();
    if (_imageTarget && _imageTarget->isTracked()) OnTracked();
}

// Works on the enabled flags of components, apart from the active state of the holders' contents;
// content is seen only when both are on.
void ImageTracker::showContent(bool shown) {
    enableAllBelow<Renderer>(gameObject(), shown);
    enableAllBelow<Collider>(gameObject(), shown);
}

void ImageTracker::OnUntracked() {
    showContent(false);
    Transform& target = transform();
    if (isCardTarget()) {
        for (int holder : {0, 1})
            if (GameObject* content = holderContent(target, holder)) content->setActive(false);
        setActiveIfSet(logo, true);
        // The narration is stopped for these two languages alone; with any other value of language
        // it is left as it is.
        if (MC && (MC->language == "english" || MC->language == "turki") && MC->ADesc && MC->ADesc->AS)
            MC->ADesc->AS->stop();
        return;
    }
    if (getUVMeshFromMarker) setActiveIfSet(getUVMeshFromMarker->ShowButtons, false);
    for (int holder : {1, 2})
        if (GameObject* content = holderContent(target, holder)) content->setActive(false);
}

void ImageTracker::OnTracked() {
    if (isCardTarget())
        trackedCard();
    else
        trackedColouring();
    showContent(true);
}

void ImageTracker::trackedCard() {
    if (FirebaseManager::instance)
        FirebaseManager::instance->analytics().AnalyticsSelectObjectARCardMode(analyticsKey());
    setActiveIfSet(logo, true);
    Transform& target = transform();
    // Switching the holder off and on makes each find a fresh activation, even if the holder was
    // already active.
    if (Transform* upright = childAt(&target, {0})) {
        upright->gameObject().setActive(false);
        upright->gameObject().setActive(true);
    }
    // Null without a MainControl; the content is then shown without its name being spoken.
    AudioSource* spokenName = MC ? MC->spokenName(positionObj) : nullptr;
    for (int holder : {0, 1}) {
        GameObject* content = holderContent(target, holder);
        if (!content) continue;
        content->setActive(true);
        // Inside the loop, so a card with both holders empty stays silent.
        if (spokenName) spokenName->play();
    }
}

void ImageTracker::trackedColouring() {
    if (FirebaseManager::instance)
        FirebaseManager::instance->analytics().AnalyticsSelectObjectARColoringMode(analyticsKey());
    // The matrices and the picture are only usable together, so both must be present.
    if (_coloringTextureMeta && _coloringTexture2D) putKeptColouringBack();
    if (!getUVMeshFromMarker) {
        logWarning("ImageTracker '" + gameObject().path() +
                   "': found, but there is no page-capture component");
    } else {
        // The capture component works for one target at a time: each find overwrites these members
        // with this page's name, material and objects.
        GetUVMeshFromMarker& capture = *getUVMeshFromMarker;
        setActiveIfSet(capture.ShowButtons, true);
        capture.TextureName = name();
        capture.matColoring = ColoringMaterial;
        capture.imageTarget = _imageTarget;
        capture.coorParent = &transform();
        // The holder itself (child 1) is handed over, not the content inside it that is shown
        // below.
        Transform* model = childAt(&transform(), {1});
        capture.objectColoring = model ? &model->gameObject() : nullptr;
    }
    for (int holder : {1, 2})
        if (GameObject* content = holderContent(transform(), holder)) showAndPlay(*content);
}

// Relies on the caller having checked that the kept meta and picture are set, as both are
// dereferenced here.
void ImageTracker::putKeptColouringBack() {
    if (!ColoringMaterial) {
        logError("ImageTracker '" + gameObject().path() + "': a kept colouring but no ColoringMaterial");
        return;
    }
    const SavedTextureMeta& meta = *_coloringTextureMeta;
    Material& material = *ColoringMaterial;
    material.setShaderName("Sample/Coloring3D");
    material.setMatrix("_UvPints", meta.uvPints);
    material.setMatrix("_RenderingViewMatrix", meta.renderingViewMatrix);
    material.setMatrix("_RenderingProjectMatrix", meta.renderingProjectMatrix);
    const Texture2D& picture = *_coloringTexture2D;
    // One render texture per target, reused while the picture keeps its size.
    if (!keptColouring_ || keptColouring_->width() != picture.width() ||
        keptColouring_->height() != picture.height()) {
        // On the first call there is no texture to release. Later a 512x512 texture serves again
        // for a 512x512 picture, and any other size replaces it.
        if (keptColouring_) keptColouring_->release();
        keptColouring_ = makeAsset<RenderTexture>(picture.width(), picture.height(), 0);
    }
    // The texture must exist on the device before the blit draws the picture into it.
    keptColouring_->ensureCreated();
    GraphicsDevice::current().blit(picture, keptColouring_.get());
    RenderTexture::setActive(keptColouring_);
    material.setTexture(kMainTextureProperty, keptColouring_);
    // The capture component gets the original picture, while the material samples the copy in the
    // render texture.
    if (getUVMeshFromMarker) getUVMeshFromMarker->SetDataColoring(meta, _coloringTexture2D);
}

// The partners and the kept colouring are not registered as fields, because start() finds them.
void ImageTracker::describe(ClassBuilder<ImageTracker>& c) {
    c.field("ColoringMaterial", &ImageTracker::ColoringMaterial)
        .field("positionObj", &ImageTracker::positionObj)
        .field("logo", &ImageTracker::logo)
        .method("OnTracked", &ImageTracker::OnTracked)
        .method("OnUntracked", &ImageTracker::OnUntracked);
}

}  // namespace brindle
