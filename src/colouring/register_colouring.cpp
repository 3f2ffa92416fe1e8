#include "colouring/register_colouring.hpp"

#include "colouring/camera_texture_on_models.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "colouring/render_texture_camera.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
void addColouringClasses(ClassRegistry& registry) {
    registry.add<GetUVMeshFromMarker>("GetUVMeshFromMarker");
    registry.add<GetTextureCustomHandle>("GetTextureCustomHandle");
    registry.add<Get_CaptureOnTexture>("Get_CaptureOnTexture");
    registry.add<RenderTextureCamera>("RenderTextureCamera");
}
}  // namespace

void registerColouringClasses(ClassRegistry& registry) {
    registry.addGroup(addColouringClasses);
}

}  // namespace brindle
