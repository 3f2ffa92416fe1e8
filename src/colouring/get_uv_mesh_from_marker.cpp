#include "colouring/get_uv_mesh_from_marker.hpp"

#include "platform/class_registry.hpp"

namespace brindle {

void GetUVMeshFromMarker::SetDataColoring(const SavedTextureMeta& savedTextureMeta,
                                          std::shared_ptr<Texture2D> savedTexture2D) {
    _uvPints = savedTextureMeta.uvPints;
    _renderingViewMatrix = savedTextureMeta.renderingViewMatrix;
    _renderingProjectMatrix = savedTextureMeta.renderingProjectMatrix;
    _saveImageData = std::move(savedTexture2D);
}

void GetUVMeshFromMarker::describe(ClassBuilder<GetUVMeshFromMarker>& c) {
    c.field("coorParent", &GetUVMeshFromMarker::coorParent)
        .field("ShowButtons", &GetUVMeshFromMarker::ShowButtons)
        .field("matColoring", &GetUVMeshFromMarker::matColoring)
        .field("TextureName", &GetUVMeshFromMarker::TextureName);
}

}  // namespace brindle
