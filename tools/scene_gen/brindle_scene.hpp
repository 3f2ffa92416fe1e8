// Builds the AR card scene "Brindle" as a scene file from the content index (content.json),
// the generated model files it names, and a compact definition (content/scenes_src/brindle.json:
// cameras, spacing, colours, fonts, the encyclopedia address).
//
// The scene, by top-level object:
//   MainControl     MainControl (the character arrays below), the click sound and the listener
//                   (the language parts, brindle_languages.hpp, add the language manager; the
//                   menu parts, brindle_menu.hpp, add the AR scene menu)
//   Narration       AudioDesc with its narration source and one (empty) clip slot per character
//   LibraryRig      myCamera[0], inactive; LibraryRig/Camera
//   ARRig           myCamera[1]; ARRig/Camera tagged "MainCamera" with a CameraImageRenderer
//   Cards           one target per character "Card_<Name>": ImageTargetBehaviour (targetName: the
//                   card picture's file name without extension), ImageTracker (positionObj,
//                   logo), CardPresentation; child 0 "Upright" holding the model, child 1
//                   "Turned" (placed so a lying model stays inside the card), child 2 "Shadow"
//                   (the contact shadow under the standing model's feet)
//   Gallery         galeryParentList: child i is the library slot of character i, scaled to
//                   undo the cards' model scale
//   Info3D          info3D[i], named by the character's key (its analytics key)
//   Canvas          logo, ARVR, ARPanel (chooser buttons "0".."25", rotate), Library (menuInfo,
//                   buttons "0".."25", back, encyclopedia link, narration button and its mute
//                   indicator, list bar, footer) and InfoPanel (the panel layout menuInfo uses)
// with the screenshot and record buttons added by brindle_capture.hpp, the stereo view and its
// "VR" switch by stereo_parts.hpp and the story board by brindle_story.hpp.
// A model is the model file's hierarchy (MeshFilter + MeshRenderer with a "dobelSided" material
// on the palette texture) under a root carrying the Animation with clip anim2 and the cards'
// model scale; the character object above it carries the AudioSource of the spoken name.
// The touch, tools and showcase parts (brindle_touch.hpp, scene_tools.hpp, brindle_showcase.hpp)
// add ModelTouch, Canvas/ARPanel/Tools, and the showcase target, its carousel and the parental gate.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace brindle::scene_gen {

struct SceneInputs {
    nlohmann::json contentIndex;  // StreamingAssets/content.json
    nlohmann::json definition;    // content/scenes_src/brindle.json
    std::filesystem::path streamingAssets;
};

// The scene file, or what is missing or malformed in the inputs.
Result<nlohmann::json> buildBrindleScene(const SceneInputs& inputs);

}  // namespace brindle::scene_gen
