// The tools panels of both scenes, made by one builder from each scene's site (its parent, the
// object carrying toolsMenu and the groups): a column of tool groups, each a panel (inactive,
// opening to the left of its icon, its buttons one above the other, each doing its job and then
// closing its group as the icon does; on opening it closes the scene's panels it could cover, by
// closeOther) and an icon button bound to toolsMenu.openToolsAR with the group
// number, showing the content build's pictures (SPganti: help closed and open, cards closed and open).
//
// "Brindle": Canvas/ARPanel/Tools (the AR view's, not the library's), toolsMenu on "MainControl"
// (mainScene 0):
//   Group0   child 0 "Panel" (How to play, which shows the instructions), child 1 "Icon"; the
//            panels close the instructions (Canvas/Instructions) when they open
//   Group1   child 0 "Panel", child 1 "PanelKorean" (Get the cards), child 2 "Icon", child 3
//            "StoriesMark" (the story board's play mark on the icon's corner: the cards'
//            characters have stories to hear). The language manager hides it at the end of a load
//            in "korean", which has no stories, and in the other languages unless the scene's
//            "new voices" mark is up then.
// "ColorMe": Canvas/AR/Tools, toolsMenu on "menuControl" beside ColoringMenu (mainScene 1):
//   Group0   child 0 "Panel" (How to play, which opens help panel 0, and Get the cards), child 1
//            "Icon"; the panel closes the help panels (Canvas/Panels/*) when it opens. Only group 0 opens in
//            this scene, so it has no other group.
#pragma once

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

// The pictures of the tool icons, in SPganti's order.
inline constexpr std::array<const char*, 4> kToolIcons = {
    "ui/tools_help_closed.png", "ui/tools_help_open.png", "ui/tools_cards_closed.png",
    "ui/tools_cards_open.png"};

void addBrindleTools(nlohmann::json& objects, const std::filesystem::path& streamingAssets);
void addColorMeTools(nlohmann::json& objects, const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
