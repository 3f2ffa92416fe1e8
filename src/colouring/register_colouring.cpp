/*
 * Gives a class registry the colouring components as one group, each under the string name it is
 * looked up by.
 */
#include "colouring/register_colouring.hpp"

#include "colouring/ar_coloring_menu.hpp"
#include "colouring/camera_texture_on_models.hpp"
#include "colouring/coloring_menu.hpp"
#include "colouring/gallery_save.hpp"
#include "colouring/get_uv_mesh_from_marker.hpp"
#include "colouring/open_gallery.hpp"
#include "colouring/render_texture_camera.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
// The names are plain strings, independent of the C++ types: renaming a class does not change its
// registered name. A new component of this subsystem needs its own line here.
void addColouringClasses(ClassRegistry& registry) {
    registry.add<GetUVMeshFromMarker>("GetUVMeshFromMarker");
    registry.add<GetTextureCustomHandle>("GetTextureCustomHandle");
    registry.add<Get_CaptureOnTexture>("Get_CaptureOnTexture");
    registry.add<RenderTextureCamera>("RenderTextureCamera");
    registry.add<GallerySave>("GallerySave");
    registry.add<ColoringMenu>("ColoringMenu");
    registry.add<ARColoringMenu>("ARColoringMenu");
    registry.add<OpenGallery>("OpenGallery");
}
}  // namespace

void registerColouringClasses(ClassRegistry& registry) {
    // There is no guard against repeats here; that a second registration does nothing rests on
    // addGroup().
    registry.addGroup(addColouringClasses);
}

}  // namespace brindle
