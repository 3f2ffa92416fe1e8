// The AR scene menu's parts of the "Brindle" scene, added to the objects the scene builder made:
//   menuControl             MenuAR (panels: 0 the AR panel, 1 the library; the logo, the list bar,
//                           the mute mark), which starts the scene's first language load
//   Canvas/SideBar          "Menu" opens and closes it; Sound (the sound switch, with its mute
//                           mark "Muted"), How to play (shows the instruction panel), Get the cards
//                           (the card information page), Coloring (the colouring scene)
//   Canvas/Instructions     the instruction panel, shown at the start: its text and "Got it!"
// Every label carries its ReplaceUI key and the English text.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

// `objects`: the scene's top-level objects; throws std::runtime_error naming what is missing.
void addMenuParts(nlohmann::json& objects, const nlohmann::json& definition,
                  const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
