// The language parts of the "Brindle" scene, added to the objects the scene builder made:
//   MainControl      + LangGenerator (popup, overlay, buttons, marker, fonts, the list bar's name
//                    label as texTmp), the English descriptions and "english" as the scene's texts
//                    until the first language load
//   GetTokenURL      the signed-URL client
//   Canvas/ARPanel/Language          opens the popup
//   Canvas/LanguagePopup             title, Buttons (one per language of the content index, named
//                                    by the language, with buttonLang and one face child; the
//                                    marker "english" starts on the English button), Apply, Close
//   Canvas/Loading                   the overlay: its text and the download progress label
// and ReplaceUI keys on the labels that show interface text. Every key used must be in the
// English interface-text file, and every language needs a label in the definition's
// "languageLabels".
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace brindle::scene_gen {

// `objects`: the scene's top-level objects; throws std::runtime_error naming what is missing.
void addLanguageParts(nlohmann::json& objects, const nlohmann::json& contentIndex,
                      const nlohmann::json& definition, const std::filesystem::path& streamingAssets);

}  // namespace brindle::scene_gen
