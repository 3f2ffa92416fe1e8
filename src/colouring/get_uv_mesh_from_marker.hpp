// GetUVMeshFromMarker: the colouring scene's one page-capture component. It turns a child's
// colouring into the model's texture without warping a picture itself: a capture freezes a copy
// of the camera image and records, in three matrices, where the page's four corners were in the
// world and how the main camera saw the world at that moment. The model's material
// ("Sample/Coloring3D") paints every point of the model from the matching page point in that
// frozen picture, so the colouring stays on the model however the page or the camera moves.
//
// The page targets' ImageTracker hands the page found last over (TextureName, matColoring,
// imageTarget, coorParent, objectColoring) and calls SetDataColoring() when it puts a kept
// colouring back. Two buttons drive it:
//   GantiMaps    capture: hide the model and the buttons, map the live camera image for 5.5 s
//                (the capture indicator, child 3 of the page target, plays meanwhile), freeze,
//                hand the capture to the tracker and to ColoringSaveData, write the page snapshot
//                TexData/<target name>.jpg (PNG data), show the model again
//   SaveTexture  gallery save: TexData/Gallery/<n>_<page>_.jpg (JPEG) and _.json (the matrices),
//                n from the setting "dataCount", which then grows by one
// Child 1 of ShowButtons is the gallery button: enabled and opaque once there is something to
// look at (a capture, or a picture in the gallery folder with a colouring on the model), disabled
// and drawn with alpha 100 otherwise.
//
// Choices where the obvious rule leaves a gap: a capture whose freeze finds no camera image
// texture yet stops there (log line), puts the material back as it was and shows the model and
// the buttons again; a second GantiMaps while a capture runs is refused (log line); a gallery save
// with nothing captured does nothing (log line); a target or page name that would leave its
// folder as a path (a separator, "..", an empty name) writes nothing (log line). Every file is
// written to a temporary name and renamed into place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colouring/saved_texture_meta.hpp"
#include "platform/camera_image.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/image_target.hpp"
#include "platform/material.hpp"
#include "platform/routine.hpp"

namespace brindle {

class GetUVMeshFromMarker : public Component {
  public:
    // Set by the language manager of the scene when its first load is done; not read here.
    static bool startReady;

    // Scene-configured: the source of the camera image texture.
    Ref<CameraImageRenderer> _cameraRenderer;
    Ref<ImageTargetBehaviour> imageTarget;
    Ref<Transform> coorParent;
    Ref<GameObject> objectColoring;
    Ref<GameObject> ShowButtons;
    Ref<GameObject> textSaved;
    std::shared_ptr<Material> matColoring;
    std::string TextureName;
    std::string pathTexture;
    std::string thumbTexPath;
    int dataCount = 0;

    void GantiMaps();
    void SaveTexture();
    // Copies the matrices into _uvPints, _renderingViewMatrix and _renderingProjectMatrix and
    // keeps the picture; the material, the frozen state and the files are left alone.
    void SetDataColoring(const SavedTextureMeta& savedTextureMeta, std::shared_ptr<Texture2D> savedTexture2D);

    Routine gantiMap();
    Routine checkcaptureData();

    bool freezed() const { return _freezed; }
    bool capturing() const { return capturing_; }
    const Mat4& uvPints() const { return _uvPints; }
    const Mat4& renderingViewMatrix() const { return _renderingViewMatrix; }
    const Mat4& renderingProjectMatrix() const { return _renderingProjectMatrix; }
    const std::shared_ptr<Texture2D>& saveImageData() const { return _saveImageData; }

    // The gallery button, child 1 of ShowButtons: enabled and opaque, or disabled at alpha 100.
    // The gallery list sets it by the same rule; false when there is no such button.
    bool setGalleryButton(bool enabled);

    static void describe(ClassBuilder<GetUVMeshFromMarker>& c);

  protected:
    void start() override;
    void update() override;

  private:
    // What the material showed before a capture, put back when the capture cannot freeze.
    struct MaterialState {
        std::string shader;
        std::shared_ptr<Texture> mainTexture;
        Mat4 uvPints, view, projection;
    };

    Routine saveTexture();
    void mapLive();
    bool freeze();
    void abandonCapture(const MaterialState& before);
    SavedTextureMeta currentMeta() const;

    std::shared_ptr<RenderTexture> renderTexture_;   // the camera image texture as last handed over
    std::shared_ptr<RenderTexture> freezedTexture_;  // the frozen copy of the last capture
    bool _freezed = true;
    bool capturing_ = false;
    Mat4 _uvPints;
    Mat4 _renderingViewMatrix;
    Mat4 _renderingProjectMatrix;
    std::shared_ptr<Texture2D> _saveImageData;
    std::vector<uint8_t> snapshotPng_;
};

}  // namespace brindle
