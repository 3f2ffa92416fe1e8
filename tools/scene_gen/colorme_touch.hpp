// The touch parts of the colouring scene:
//   ModelTouch     controlColoring over the colouring menu's models: one finger turns them and
//                  two fingers zoom them in the AR view. Off while the gallery is open (Gallery
//                  hides it, the gallery's Close shows it again): there the models stand in the
//                  gallery holders, and turning them with the camera's pivot would undo the turn.
//   GalleryModels  control3D: in the gallery's viewer one finger turns the gallery camera's pivot
//                  GalleryRig (the camera circles the shown model, which stands on the pivot's
//                  axis) and two fingers zoom the holders. Showing an entry puts the holders back
//                  at scale 1; the pivot keeps its angle from one entry to the next.
// Wired after the menus (colorme_menu.hpp), whose button bindings it extends.
#pragma once

#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

void addColorMeTouchParts(nlohmann::json& objects);

}  // namespace brindle::scene_gen
