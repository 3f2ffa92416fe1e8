// The language parts of the "ColorMe" scene, added to the objects the scene builder made:
//   Main                    + LangGeneratorColouring (popup, overlay, buttons, marker, canvas,
//                           progress label; CM: the ColoringMenu on "menuControl" when the scene
//                           has one)
//   GetTokenURL             the signed-URL client
//   Canvas/AR/Language      opens the popup
//   Canvas/LanguagePopup    as in the "Brindle" scene, with buttonLangColoring on the buttons
//   Canvas/Loading          the overlay: its text and the download progress label
// and ReplaceUI keys on the scene's labels that show interface text. Every key used must be in
// the English interface-text file, and every language needs a label in the definition's
// "languageLabels".
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

// `objects`: the scene's top-level objects; throws Failure naming what is missing.
void addColorMeLanguageParts(nlohmann::json& objects, const nlohmann::json& contentIndex,
                             const nlohmann::json& definition, const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
