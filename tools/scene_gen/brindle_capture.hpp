// The screenshot and recording parts of the "Brindle" scene, added to the objects the scene
// builder made:
//   menuControl           ShareARmenu (screenshots, beside the AR scene menu, which reaches its
//                         stereo switch there) and RecordScreenVideo (the AR camera, the listener
//                         on MainControl), sharing the notice
//   Canvas/Notice         the saved/failed notice with its Text, inactive
//   Canvas/ARPanel/Photo  takes a screenshot (menu_photo)
//   Canvas/ARPanel/Video  starts and stops a recording (menu_video); its Animator's bool "rec"
//                         is true while recording, and the button turns red with it
#pragma once

#include <filesystem>

#include "scene_json.hpp"

namespace brindle::scene_gen {

// `objects`: the scene's top-level objects; throws Failure naming what is missing.
void addBrindleCaptureParts(Json& objects, const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
