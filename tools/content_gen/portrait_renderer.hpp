// A character's portrait for the interface's picture buttons: the model's figure from the waist
// up (legs left out, so the face and the props fill the picture), drawn by the software
// rasteriser from the same meshes and palette the model files hold. Deterministic: the same
// character gives the same pixels. The model writer draws it from the meshes it has just made.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/model_writer.hpp"
#include "content_gen/software_rasteriser.hpp"

namespace brindle::content {

inline constexpr int kPortraitPixels = 160;  // square

RgbImage renderPortrait(const Figure& figure, const FigureMeshes& meshes);

// Writes <streamingAssets>/<portraitPath(character)>.
Status<> writeCharacterPortrait(const CharacterDefinition& character, const Figure& figure,
                                const FigureMeshes& meshes, const std::filesystem::path& streamingAssets);

// Beside the model: "models/00_astronaut/portrait.png".
std::string portraitPath(const CharacterDefinition& character);

}  // namespace brindle::content
