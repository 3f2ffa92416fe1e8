/*
 * Fills the gallery list from the picture folder and shows or deletes one entry at a time.
 * onEnable settles the folder path and starts count(), which loads the pictures, fills nameObject
 * and texObject by list index and asks addEntry for an entry for each. The entry's name carries
 * that index, so ReviewerMap can find the texture in texObject and the matrices in the mapping
 * file, then hand both to showOn. Deletion takes two calls: checkDelObject stores the name in the
 * settings and Deletemap reads it back.
 */
#include "colouring/gallery_save.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "colouring/colouring_paths.hpp"
#include "colouring/gallery_names.hpp"
#include "colouring/mapping_file.hpp"
#include "platform/animation.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/graphics_device.hpp"
#include "platform/scene_file.hpp"
#include "platform/settings.hpp"
#include "platform/sprite.hpp"
#include "platform/ui_image.hpp"
#include "platform/web.hpp"

namespace brindle {

namespace {

constexpr const char* kDeleteKey = "selectdeleteobject";

// Null for a missing parent or an index out of range, so calls can be nested without a check
// between them.
Transform* childOf(Transform* parent, int index) {
    return parent && index >= 0 && index < parent->childCount() ? &parent->child(index) : nullptr;
}

GameObject* slotOf(const std::vector<Ref<GameObject>>& slots, size_t i) {
    return i < slots.size() ? slots[i].get() : nullptr;
}

void setSlotActive(const std::vector<Ref<GameObject>>& slots, size_t i, bool active) {
    if (GameObject* object = slotOf(slots, i)) object->setActive(active);
}

// The page snapshots sit one folder above the gallery: thumbTexPath without its "Gallery/".
std::string snapshotFolderOf(const std::string& galleryPath) {
    constexpr std::string_view kGallery = "Gallery/";
    if (!galleryPath.ends_with(kGallery)) return {};
    return galleryPath.substr(0, galleryPath.size() - kGallery.size());
}

}  // namespace

void GallerySave::onEnable() {
    GameObject* menu = GameObject::find("menuControl");
    CM = menu ? menu->getComponent<ColoringMenu>() : nullptr;
    if (!CM) logWarning("GallerySave: no ColoringMenu on \"menuControl\"; the gallery plays no click");
    nameObject.clear();
    const std::string& persistent = FileSystem::current().folders().persistent;
    if (persistent.empty()) {
        // Without a data folder the gallery path would start at the file system's root.
        logWarning("GallerySave: no persistent data folder; the gallery stays empty");
        // An empty path makes count() skip the listing and Deletemap refuse.
        thumbTexPath.clear();
    } else {
        thumbTexPath = galleryFolder(persistent);
        if (!FileSystem::createDirectory(thumbTexPath))
            logWarning("GallerySave: cannot create the gallery folder " + thumbTexPath);
    }
    // Started last, because count() reads thumbTexPath when it begins.
    startRoutine(count());
}

void GallerySave::onDestroy() {
    releaseShown();
}

void GallerySave::playClick() const {
    if (CM) CM->playClick();
}

Routine GallerySave::count() {
    // The component may be destroyed while a picture loads; self then turns empty, and the routine
    // stops before it touches a member.
    Ref<GallerySave> self(this);
    // Emptied before the first wait, so an entry chosen during loading is refused for want of a
    // picture at its index.
    nameObject.clear();
    texObject.clear();
    // A template kept inside the list is not an entry: destroying it would end the list.
    if (ContentImage)
        for (Transform* old : ContentImage->children())
            if (&old->gameObject() != DummyImage.get()) destroy(old->gameObject());

    const std::string folder = thumbTexPath;
    std::vector<FileEntry> files;
    if (!folder.empty()) files = galleryPicturesOldestFirst(FileSystem::listFiles(folder, "*.jpg"));

    struct Loaded {
        std::string name;
        std::shared_ptr<Texture2D> picture;
    };
    std::vector<Loaded> loaded;
    for (const FileEntry& file : files) {
        WebResponse answer =
            co_await WebService::current().getTexture(escapeUriText("file://" + folder + file.name));
        if (!self) co_return;
        if (!answer.isSuccess() || !answer.texture) {
            logWarning("GallerySave: left out of the list: " + file.name + ": " + answer.error);
            continue;
        }
        loaded.push_back({file.name, std::move(answer.texture)});
    }

    // Entries are made once every picture is in, so a picture left out leaves no gap in the
    // indices: the oldest is N - 1 and is added first, the newest 0 and added last.
    const int n = static_cast<int>(loaded.size());
    // Sized up front because both lists are filled from the back: with three pictures, k = 0, 1, 2
    // go to i = 2, 1, 0.
    nameObject.assign(static_cast<size_t>(n), std::string());
    texObject.assign(static_cast<size_t>(n), nullptr);
    for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(n - 1 - k);
        nameObject[i] = loaded[static_cast<size_t>(k)].name;
        texObject[i] = loaded[static_cast<size_t>(k)].picture;
        // The index in the name is the position in texObject, which ReviewerMap relies on.
        addEntry(nameObject[i] + "_" + std::to_string(i), texObject[i]);
    }
    CheckListData();
}

// A failure here costs only the visible entry: nameObject and texObject are already filled, so the
// indices of the other entries still hold.
void GallerySave::addEntry(const std::string& name, const std::shared_ptr<Texture2D>& picture) {
    if (!DummyImage || !ContentImage) {
        logWarning("GallerySave: no entry template or list to show " + name + " in");
        return;
    }
    GameObject* copy = instantiate(ClassRegistry::instance(), *DummyImage, ContentImage.get());
    if (!copy) {
        logWarning("GallerySave: cannot copy the entry template for " + name);
        return;
    }
    copy->transform().setLocalScale({1, 1, 1});
    if (auto* image = copy->getComponent<ui::Image>())
        image->setSprite(Sprite::create(picture, Rect{0, 0, static_cast<float>(picture->width()),
                                                      static_cast<float>(picture->height())}));
    copy->setName(name);
    copy->setActive(true);
}

void GallerySave::CheckListData() {
    playClick();
    // The button follows nameObject, not the children of ContentImage, so an entry that could not
    // be made still counts.
    if (!getUVMeshFromMarker || !getUVMeshFromMarker->setGalleryButton(!nameObject.empty()))
        logWarning("GallerySave: no gallery button (child 1 of the capture buttons) to update");
}

// Only records the choice, by name; nothing is deleted until Deletemap runs. A null button leaves
// the earlier choice in place.
void GallerySave::checkDelObject(ui::Button* btn) {
    playClick();
    if (btn) SettingsStore::current().setString(kDeleteKey, btn->name());
}

// Tests the name and the folder before the first change. For "7_Cat_.jpg_3" it removes that entry,
// "7_Cat_.jpg" in the gallery and "Cat.jpg" one folder up. nameObject and texObject keep their
// size, so the indices in the remaining names stay right until count() runs again.
void GallerySave::Deletemap() {
    playClick();
    const std::string name = SettingsStore::current().getString(kDeleteKey);
    Result<GalleryEntryName> entry = parseGalleryEntryName(name);
    const std::string snapshots = snapshotFolderOf(thumbTexPath);
    if (!entry || snapshots.empty()) {
        logWarning("GallerySave: nothing deleted: " +
                   (entry ? "the gallery folder is not known yet" : entry.error().message));
        return;
    }
    if (ContentImage)
        for (Transform* child : ContentImage->children())
            if (child->gameObject().name() == name) destroy(child->gameObject());
    FileSystem::deleteFile(thumbTexPath + entry.value().picture);
    FileSystem::deleteFile(snapshots + entry.value().page + ".jpg");
}

void GallerySave::ReviewerMap(GameObject* btn) {
    if (!btn) return;
    btn->setName(pageNameOf(btn->name()));
    playClick();
    Result<GalleryEntryName> entry = parseGalleryEntryName(btn->name());
    if (!entry) {
        logWarning("GallerySave: not shown: " + entry.error().message);
        return;
    }
    const GalleryEntryName& e = entry.value();
    // readCount takes digits only, so the index is never negative and the cast keeps its value.
    const size_t index = static_cast<size_t>(e.index);
    if (index >= texObject.size() || !texObject[index]) {
        logWarning("GallerySave: not shown: no picture at list index " + std::to_string(e.index));
        return;
    }
    const std::string mappingPath = thumbTexPath + galleryMappingName(e.picture);
    std::optional<std::string> text = FileSystem::readText(mappingPath);
    // A file that cannot be read becomes an Error like a bad mapping, so one branch below reports
    // both.
    Result<SavedTextureMeta> meta =
        text ? readMappingFile(*text) : Result<SavedTextureMeta>(Error{"the file is missing or unreadable"});
    if (!meta) {
        logWarning("GallerySave: not shown: mapping file " + mappingPath + ": " + meta.error().message);
        return;
    }

    setSlotActive(galleryMenu, 0, false);
    setSlotActive(galleryMenu, 1, true);
    setSlotActive(galleryMenu, 3, false);
    setSlotActive(galleryMenu, 4, true);
    GameObject* models = slotOf(galleryMenu, 2);
    if (!models) {
        logWarning("GallerySave: no model holders (gallery view slot 2)");
        return;
    }
    // Drops any scale or turn left on the shared parent, so each showing starts in the same pose.
    models->transform().setLocalScale({1, 1, 1});
    models->transform().setLocalEulerAngles({0, 0, 0});

    // Comes after the refusals above, so a refused entry leaves the textures of the current
    // showing in use.
    releaseShown();
    const Texture2D& picture = *texObject[index];
    // Holder k and ColoringMaterial[k] belong together by position, hidden holders included, so
    // reordering one list needs the same change in the other. The name test is a substring search:
    // page "Cat" also matches a holder named "CatModel".
    for (int k = 0; k < models->transform().childCount(); ++k) {
        Transform& holder = models->transform().child(k);
        if (holder.gameObject().name().find(e.page) == std::string::npos) {
            holder.gameObject().setActive(false);
            continue;
        }
        holder.gameObject().setActive(true);
        Material* material = static_cast<size_t>(k) < ColoringMaterial.size()
                                 ? ColoringMaterial[static_cast<size_t>(k)].get()
                                 : nullptr;
        if (!material) {
            logWarning("GallerySave: model holder " + holder.gameObject().name() +
                       " has no colouring material");
            continue;
        }
        showOn(holder, *material, meta.value(), picture);
    }
}

// The matrices and the picture must come from the same save, since the matrices tell where the
// page lay in that picture.
void GallerySave::showOn(Transform& holder, Material& material, const SavedTextureMeta& meta,
                         const Texture2D& picture) {
    material.setShaderName("Sample/Coloring3D");
    material.setMatrix("_UvPints", meta.uvPints);
    material.setMatrix("_RenderingViewMatrix", meta.renderingViewMatrix);
    material.setMatrix("_RenderingProjectMatrix", meta.renderingProjectMatrix);
    auto target = makeAsset<RenderTexture>(picture.width(), picture.height(), 0);
    target->create();
    RenderTexture::setActive(target);
    GraphicsDevice::current().blit(picture, target.get());
    material.setTexture(kMainTextureProperty, target);
    // Moved only after the material has it, because the move empties target. Keeping it in the
    // list lets releaseShown() free it later.
    shown_.push_back(std::move(target));
    // The Animation is looked for on the first child of the holder's first child; if any step is
    // missing, nothing plays.
    if (holder.gameObject().name() == "Astronaut")
        if (Transform* figure = childOf(childOf(&holder, 0), 0))
            if (auto* animation = figure->gameObject().getComponent<Animation>()) animation->play("anim2");
}

void GallerySave::releaseShown() {
    // release() is called explicitly, since dropping the pointers here would not free a texture
    // that a material still holds. A second call finds the list empty and does nothing.
    for (const auto& texture : shown_) texture->release();
    shown_.clear();
}

// CM, thumbTexPath, nameObject and texObject are left out, as onEnable and count() fill them at
// run time.
void GallerySave::describe(ClassBuilder<GallerySave>& c) {
    c.field("getUVMeshFromMarker", &GallerySave::getUVMeshFromMarker)
        .field("galleryMenu", &GallerySave::galleryMenu)
        .field("ContentImage", &GallerySave::ContentImage)
        .field("DummyImage", &GallerySave::DummyImage)
        .field("ColoringMaterial", &GallerySave::ColoringMaterial)
        .method("CheckListData", &GallerySave::CheckListData)
        .method("checkDelObject", &GallerySave::checkDelObject)
        .method("Deletemap", &GallerySave::Deletemap)
        .method("ReviewerMap", &GallerySave::ReviewerMap);
}

}  // namespace brindle
