/*
 * Maps the live camera image onto the page's model, freezes it on demand and writes the result to
 * disk. While _freezed is false, update() keeps recording the page corners and camera matrices;
 * gantiMap() clears the flag, waits, and calls freeze(), which sets it again and copies the
 * picture. After that, _saveImageData and the three matrices together describe one colouring,
 * which saveTexture() writes to the gallery. The routines wait between steps, so the scene can
 * change while they run.
 */
#include "colouring/get_uv_mesh_from_marker.hpp"

#include "base/log.hpp"
#include "colouring/coloring_save_data.hpp"
#include "colouring/colouring_paths.hpp"
#include "colouring/kept_colouring_holder.hpp"
#include "colouring/mapping_file.hpp"
#include "platform/camera.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/graphics_device.hpp"
#include "platform/image_codec.hpp"
#include "platform/settings.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"

namespace brindle {

namespace {

// GallerySave::showOn sets the same shader and property names on its materials, so a rename has to
// reach both places.
constexpr const char* kColoringShader = "Sample/Coloring3D";
constexpr const char* kUvPints = "_UvPints";
constexpr const char* kViewMatrix = "_RenderingViewMatrix";
constexpr const char* kProjectMatrix = "_RenderingProjectMatrix";
constexpr const char* kDataCountKey = "dataCount";

// Checks the upper bound only, so index must not be negative. A null result can go straight to
// setActive.
GameObject* childObject(const Ref<Transform>& parent, int index) {
    if (!parent || index >= parent->childCount()) return nullptr;
    return &parent->child(index).gameObject();
}

void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

// A new RGBA picture of `source`, read back from the device.
std::shared_ptr<Texture2D> readBack(const std::shared_ptr<RenderTexture>& source) {
    auto picture = makeAsset<Texture2D>(source->width(), source->height(), TextureFormat::RGBA32);
    // readPixels takes its pixels from the active render texture, so source has to be made active
    // first.
    RenderTexture::setActive(source);
    picture->readPixels({0, 0, static_cast<float>(source->width()), static_cast<float>(source->height())}, 0,
                        0);
    RenderTexture::setActive(nullptr);
    picture->apply();
    return picture;
}

}  // namespace

bool GetUVMeshFromMarker::startReady = false;

void GetUVMeshFromMarker::start() {
    Ref<GetUVMeshFromMarker> self(this);
    if (_cameraRenderer) {
        // The texture may arrive later, even after the component is gone, hence the test of self.
        // Until it arrives, freeze() has nothing to copy and fails.
        _cameraRenderer->requestTargetTexture([self](Camera&, std::shared_ptr<RenderTexture> texture) {
            if (!self) return;
            logInfo("Initial Render Texture");
            self->renderTexture_ = std::move(texture);
        });
    } else {
        logWarning("GetUVMeshFromMarker '" + gameObject().path() + "': no camera image renderer");
    }
    dataCount = SettingsStore::current().getInt(kDataCountKey, 0);
    const std::string persistent = FileSystem::current().folders().persistent;
    thumbTexPath = galleryFolder(persistent);
    if (!FileSystem::createDirectory(thumbTexPath))
        logError("cannot create the folder '" + thumbTexPath + "'");
    if (GameObject* model = childObject(coorParent, 1)) objectColoring = model;
    // Needs thumbTexPath, which is set above.
    startRoutine(checkcaptureData());
    pathTexture = texDataFolder(persistent);
    if (!FileSystem::createDirectory(pathTexture)) logError("cannot create the folder '" + pathTexture + "'");
    // Keeps update() idle until gantiMap() clears the flag.
    _freezed = true;
}

void GetUVMeshFromMarker::update() {
    if (_freezed || !matColoring || !imageTarget) return;
    mapLive();
}

void GetUVMeshFromMarker::mapLive() {
    // The page is one unit wide, so its half height is 0.5 divided by the aspect ratio: a ratio of
    // 2 gives h = 0.25 and corners at y = 0.25 and y = -0.25.
    const float h = 0.5f / imageTarget->aspectRatio();
    const Transform& page = imageTarget->transform();
    // Each corner has a fixed row: left top, left bottom, right top, right bottom. Another order
    // would no longer agree with the matrices already saved in mapping files.
    const Vec3 corners[4] = {{-0.5f, h, 0}, {-0.5f, -h, 0}, {0.5f, h, 0}, {0.5f, -h, 0}};
    for (int row = 0; row < 4; ++row) {
        const Vec3 world = page.transformPoint(corners[row]);
        _uvPints.setRow(row, {world.x, world.y, world.z, 1.0f});
    }
    // Without a main camera, the view and projection recorded last stay in use.
    if (const Camera* camera = Camera::main()) {
        _renderingViewMatrix = camera->worldToCameraMatrix();
        _renderingProjectMatrix =
            GraphicsDevice::current().getGPUProjectionMatrix(camera->projectionMatrix(), false);
    }
    matColoring->setMatrix(kUvPints, _uvPints);
    matColoring->setMatrix(kViewMatrix, _renderingViewMatrix);
    matColoring->setMatrix(kProjectMatrix, _renderingProjectMatrix);
    matColoring->setMainTexture(renderTexture_);
}

// The guard is here and not in gantiMap(), so whoever starts that routine directly has to test
// capturing() first.
void GetUVMeshFromMarker::GantiMaps() {
    if (capturing_) {
        logInfo("GetUVMeshFromMarker: a capture is running; this one is refused");
        return;
    }
    startRoutine(gantiMap());
}

void GetUVMeshFromMarker::SaveTexture() {
    startRoutine(saveTexture());
}

// saveTexture() takes its picture and matrices from these members, so a colouring put back here
// can be saved to the gallery without a new capture.
void GetUVMeshFromMarker::SetDataColoring(const SavedTextureMeta& savedTextureMeta,
                                          std::shared_ptr<Texture2D> savedTexture2D) {
    _uvPints = savedTextureMeta.uvPints;
    _renderingViewMatrix = savedTextureMeta.renderingViewMatrix;
    _renderingProjectMatrix = savedTextureMeta.renderingProjectMatrix;
    _saveImageData = std::move(savedTexture2D);
}

SavedTextureMeta GetUVMeshFromMarker::currentMeta() const {
    return {_uvPints, _renderingViewMatrix, _renderingProjectMatrix};
}

Routine GetUVMeshFromMarker::gantiMap() {
    if (!matColoring) {
        logWarning("GetUVMeshFromMarker: capture pressed before a page was found");
        co_return;
    }
    // Cleared however the routine ends: finished, or stopped at a wait with its object.
    struct Running {
        Ref<GetUVMeshFromMarker> self;
        ~Running() {
            if (self) self->capturing_ = false;
        }
    } running{this};
    capturing_ = true;
    // Taken before the shader and the live mapping overwrite these values; abandonCapture() puts
    // them back if freeze() fails.
    const MaterialState before{matColoring->shaderName(), matColoring->mainTexture(),
                               matColoring->getMatrix(kUvPints), matColoring->getMatrix(kViewMatrix),
                               matColoring->getMatrix(kProjectMatrix)};

    matColoring->setShaderName(kColoringShader);
    // From here update() maps the camera image, through both waits below, until freeze() sets the
    // flag again.
    _freezed = false;
    // coorParent can have changed since start(), so the model is looked up again; if there is no
    // child 1, the earlier model stays.
    if (GameObject* model = childObject(coorParent, 1)) objectColoring = model;
    setActive(objectColoring.get(), false);
    setActive(ShowButtons.get(), false);
    co_await seconds(0.5);

    GameObject* indicator = childObject(coorParent, 3);
    // Switched off first, so that an indicator already active is activated afresh.
    setActive(indicator, false);
    setActive(indicator, true);
    co_await seconds(5);

    if (!freeze()) {
        abandonCapture(before);
        co_return;
    }
    co_await seconds(0.1);

    if (_saveImageData) {
        // TextureName becomes part of a path, so a name that would lead out of the folder is
        // logged and not written; the capture itself still counts.
        if (!staysInFolder(TextureName))
            logError("GetUVMeshFromMarker: the page snapshot name '" + TextureName +
                     "' is not a file name in the folder; nothing written");
        else if (!FileSystem::writeBytes(pathTexture + TextureName + ".jpg", snapshotPng_))
            logError("GetUVMeshFromMarker: cannot write the page snapshot of '" + TextureName + "'");
    }
    snapshotPng_.clear();
    setActive(objectColoring.get(), true);
    setActive(ShowButtons.get(), true);
    co_await seconds(0.5);

    setGalleryButton(true);
    setActive(childObject(coorParent, 3), false);
}

bool GetUVMeshFromMarker::freeze() {
    // Set before the test, so the matrices stop changing whether or not the freeze succeeds.
    _freezed = true;
    if (!renderTexture_) {
        logWarning("Render texture is null");
        return false;
    }
    // Let go of the earlier frozen copy rather than destroy it: the model of another page may
    // still show it until its tracker puts that page's kept colouring back.
    freezedTexture_.reset();
    freezedTexture_ = makeAsset<RenderTexture>(renderTexture_->width(), renderTexture_->height(), 0);
    freezedTexture_->create();
    // The camera texture goes on changing, so the material gets a copy of this one frame and keeps
    // showing it.
    GraphicsDevice::current().blit(*renderTexture_, freezedTexture_.get());
    matColoring->setMainTexture(freezedTexture_);

    _saveImageData = readBack(freezedTexture_);
    snapshotPng_ = _saveImageData->encodeToPng(ImageCodec::current());

    // The tracker is optional: without an image target, or a KeptColouringHolder on it, the
    // capture is still kept in this component and counts as done.
    KeptColouringHolder* tracker =
        imageTarget ? imageTarget->gameObject().getComponent<KeptColouringHolder>() : nullptr;
    if (tracker) {
        const SavedTextureMeta meta = currentMeta();
        tracker->setColoringTextureMeta(meta);
        tracker->setColoringTexture2D(_saveImageData);
        // The store keeps its own copy of the picture.
        ColoringSaveData::SaveNewData(imageTarget->gameObject().name(), meta, readBack(freezedTexture_));
    }
    return true;
}

// Undoes what gantiMap() did before the freeze: material, model, buttons and indicator. freeze()
// has already set _freezed again, so update() does not overwrite the restored values.
void GetUVMeshFromMarker::abandonCapture(const MaterialState& before) {
    logWarning(
        "GetUVMeshFromMarker: no camera picture to freeze yet; the capture stops and the model keeps "
        "what it showed");
    matColoring->setShaderName(before.shader);
    matColoring->setMainTexture(before.mainTexture);
    matColoring->setMatrix(kUvPints, before.uvPints);
    matColoring->setMatrix(kViewMatrix, before.view);
    matColoring->setMatrix(kProjectMatrix, before.projection);
    setActive(objectColoring.get(), true);
    setActive(ShowButtons.get(), true);
    setActive(childObject(coorParent, 3), false);
}

// Writes whatever colouring is held, captured or put back. The early returns all come before the
// first write and leave dataCount as it was.
Routine GetUVMeshFromMarker::saveTexture() {
    if (!_saveImageData) {
        logInfo("GetUVMeshFromMarker: nothing captured yet; the gallery save does nothing");
        co_return;
    }
    std::vector<uint8_t> jpeg = _saveImageData->encodeToJpeg(ImageCodec::current());
    co_await seconds(0.1);

    if (!coorParent) {
        logWarning("GetUVMeshFromMarker: no page to name the gallery save after");
        co_return;
    }
    const std::string targetName = coorParent->gameObject().name();
    if (!staysInFolder(pageNameOf(targetName))) {
        logError("GetUVMeshFromMarker: the page name of '" + targetName +
                 "' is not a file name in the gallery folder; nothing saved");
        co_return;
    }
    const std::string persistent = FileSystem::current().folders().persistent;
    const std::string picture = galleryPicturePath(persistent, dataCount, targetName);
    if (!FileSystem::writeBytes(picture, jpeg))
        logError("GetUVMeshFromMarker: cannot write '" + picture + "'");
    if (FileSystem::fileExists(picture)) setActive(textSaved.get(), true);
    const std::string mapping = galleryMappingPath(persistent, dataCount, targetName);
    if (!FileSystem::writeText(mapping, writeMappingFile(currentMeta())))
        logError("GetUVMeshFromMarker: cannot write '" + mapping + "'");
    // Raised only after both paths are built, because a picture and its mapping must share a
    // number: a count of 7 gives "7_Cat_.jpg" and "7_Cat_.json", then 8 is stored. It grows even
    // when a write fails, so the next save takes a fresh number.
    ++dataCount;
    SettingsStore::current().setInt(kDataCountKey, dataCount);
    startRoutine(checkcaptureData());
}

Routine GetUVMeshFromMarker::checkcaptureData() {
    const std::string folder = thumbTexPath;
    co_await seconds(0.1);
    const bool any = !FileSystem::listFiles(folder, "*.jpg").empty();
    // A picture on disk is not enough: with no colouring captured or put back yet, this turns the
    // button off.
    setGalleryButton(any && _saveImageData);
}

// Only a missing child 1 gives false. If that child lacks a Button or an Image, that half is
// skipped and the result is still true.
bool GetUVMeshFromMarker::setGalleryButton(bool enabled) {
    GameObject* holder = ShowButtons && ShowButtons->transform().childCount() > 1
                             ? &ShowButtons->transform().child(1).gameObject()
                             : nullptr;
    if (!holder) return false;
    if (auto* button = holder->getComponent<ui::Button>()) button->setEnabled(enabled);
    if (auto* image = holder->getComponent<ui::Image>())
        image->setColor(Color::fromColor32({255, 255, 255, static_cast<uint8_t>(enabled ? 255 : 100)}));
    return true;
}

void GetUVMeshFromMarker::describe(ClassBuilder<GetUVMeshFromMarker>& c) {
    c.field("_cameraRenderer", &GetUVMeshFromMarker::_cameraRenderer)
        .field("coorParent", &GetUVMeshFromMarker::coorParent)
        .field("ShowButtons", &GetUVMeshFromMarker::ShowButtons)
        .field("textSaved", &GetUVMeshFromMarker::textSaved)
        .field("matColoring", &GetUVMeshFromMarker::matColoring)
        .field("TextureName", &GetUVMeshFromMarker::TextureName)
        .method("GantiMaps", &GetUVMeshFromMarker::GantiMaps)
        .method("SaveTexture", &GetUVMeshFromMarker::SaveTexture);
}

}  // namespace brindle
