// GetUVMeshFromMarker: the colouring scene's one page-capture component. This is its hand-over
// face: the fields the page targets' ImageTracker writes when a page is found (TextureName,
// matColoring, imageTarget, coorParent, objectColoring), the capture buttons ShowButtons it
// shows and hides, the three mapping matrices and the picture of the colouring on the model,
// and SetDataColoring(), which tells it which kept colouring the model shows now. The capture
// itself (freezing the camera image, the live mapping, gallery saves) builds on these fields.
#pragma once

#include <memory>
#include <string>

#include "colouring/saved_texture_meta.hpp"
#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/image_target.hpp"
#include "platform/material.hpp"

namespace brindle {

class GetUVMeshFromMarker : public Component {
  public:
    Ref<ImageTargetBehaviour> imageTarget;
    Ref<Transform> coorParent;
    Ref<GameObject> objectColoring;
    Ref<GameObject> ShowButtons;
    std::shared_ptr<Material> matColoring;
    std::string TextureName;

    // Copies the matrices into _uvPints, _renderingViewMatrix and _renderingProjectMatrix and
    // keeps the picture; the material, the frozen state and the files are left alone.
    void SetDataColoring(const SavedTextureMeta& savedTextureMeta, std::shared_ptr<Texture2D> savedTexture2D);

    const Mat4& uvPints() const { return _uvPints; }
    const Mat4& renderingViewMatrix() const { return _renderingViewMatrix; }
    const Mat4& renderingProjectMatrix() const { return _renderingProjectMatrix; }
    const std::shared_ptr<Texture2D>& saveImageData() const { return _saveImageData; }

    static void describe(ClassBuilder<GetUVMeshFromMarker>& c);

  private:
    Mat4 _uvPints;
    Mat4 _renderingViewMatrix;
    Mat4 _renderingProjectMatrix;
    std::shared_ptr<Texture2D> _saveImageData;
};

}  // namespace brindle
