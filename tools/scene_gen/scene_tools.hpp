// The AR scene's tools panel, Canvas/ARPanel/Tools (the AR view's, not the library's), in the right-hand
// column (outside the area where a finger turns the models), with toolsMenu on "MainControl" (mainScene 0):
//   Group0   child 0 "Panel" (inactive: How to play, which shows the instructions), child 1 "Icon"
//            (the group's button)
//   Group1   child 0 "Panel" and, in the AR scene, child 1 "PanelKorean" (inactive: Get the cards),
//            child 2 "Icon"
// The icons have no pictures: each icon is a plain button. The colouring scene's panel is built
// the same way from another site (its parent, host and mainScene).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

void addBrindleTools(nlohmann::json& objects, const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
