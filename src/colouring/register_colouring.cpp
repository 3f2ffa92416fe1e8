#include "colouring/register_colouring.hpp"

#include "colouring/ar_coloring_menu.hpp"
#include "colouring/coloring_menu.hpp"
#include "colouring/gallery_save.hpp"
#include "colouring/open_gallery.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
void addColouringClasses(ClassRegistry& registry) {
    registry.add<GallerySave>("GallerySave");
    registry.add<ColoringMenu>("ColoringMenu");
    registry.add<ARColoringMenu>("ARColoringMenu");
    registry.add<OpenGallery>("OpenGallery");
}
}  // namespace

void registerColouringClasses(ClassRegistry& registry) {
    registry.addGroup(addColouringClasses);
}

}  // namespace brindle
