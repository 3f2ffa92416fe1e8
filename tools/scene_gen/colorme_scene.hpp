// Builds the colouring scene "ColorMe" as a scene file from the content index (content.json: each
// character's colouring page, its printed width and its relief model, whose uv address the page)
// and a compact definition (content/scenes_src/colorme.json: cameras, spacing, the panel count).
//
// The scene, by top-level object:
//   ARRig           ARRig/Camera tagged "MainCamera" with the CameraImageRenderer and the listener
//   GalleryRig      the camera of the gallery view, inactive
//   Capture         GetUVMeshFromMarker: the camera image renderer, the capture buttons, the
//                   "saved" notice; the first page as its starting hand-over
//   Pages           one target per character, named by the character ("Police Officer"):
//                   ImageTargetBehaviour (targetName "Page_<Name>"), ImageTracker (the page's own
//                   material); child 0 "Picture", child 1 "Model" holding the relief model with its
//                   sound, child 2 "Turned" (the holder turned by 90 degrees, empty), child 3
//                   "CaptureIndicator" (inactive; the relief in green, shown in the model's
//                   place while a capture maps the live picture)
//   GalleryModels   child k is the gallery holder of model k, named by its page, all in one place
//                   before the gallery camera (the open list covers them; a shown entry is alone)
//   menuControl     the background music source; menuControl/Click the click sound
//   Main            the scene's panel controller object; its language manager (colorme_languages.hpp)
//   Canvas          AR (the capture buttons "CaptureButtons" with "Capture" and "Save", the
//                   "Saved" notice, gallery, back, mute and rotate buttons), Panels ("0".."11"),
//                   GalleryView (List with its Content grid and Entry prefab, Viewer,
//                   ListButtons, ViewerButtons)
// with the menus, the gallery, the screenshot, the exit hint and every button's binding wired
// in by colorme_menu.hpp, and the stereo view with its switch by stereo_parts.hpp.
// Each page's model and its ImageTracker share one material file (materialsFolder/NN_key.mat.json,
// "dobelSided" on the printed page), written beside the scene, so that a capture recolours the
// model the tracker shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "brindle_scene.hpp"

namespace brindle::scene_gen {

struct GeneratedScene {
    nlohmann::json scene;
    // Files the scene refers to, by path under StreamingAssets, with their text.
    std::vector<std::pair<std::string, std::string>> files;
};

Result<GeneratedScene> buildColorMeScene(const SceneInputs& inputs);

}  // namespace brindle::scene_gen
