// Writes a character's 3D model into <out>/models/<stem>/: one OBJ per moving part
// (body.obj, head.obj, arm_l.obj, arm_r.obj, leg_l.obj, leg_r.obj), figure.mtl and
// palette.png (the one texture), anim2.json and idle.json (the clips) and model.json (the
// hierarchy): {"name", "key", "index", "texture", "animation" (the greeting, the default clip),
// "clips" (every clip), "triangles", "root": {"name": "Figure", "children":
// [{"name": "Body", "mesh", "localPosition", "children": [...]}]}}. Paths in model.json are
// relative to the StreamingAssets folder. Parts' meshes are relative to their pivots.
#pragma once

#include <filesystem>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/mesh.hpp"

namespace brindle::content {

struct FigureMeshes {
    std::vector<std::pair<Part, Mesh>> parts;  // kAllParts order
    std::vector<std::uint8_t> paletteRgb;      // Palette::kImagePixels square
    std::size_t triangleCount() const;
};

Result<FigureMeshes> buildFigureMeshes(const Figure& figure);

// Writes every file of the model and its portrait; `streamingAssets` is the output root.
Status<> writeCharacterModel(const CharacterDefinition& character,
                             const std::filesystem::path& streamingAssets);

std::string modelFolder(const CharacterDefinition& character);  // "models/00_astronaut"
std::string partFileName(Part part);                            // "arm_l.obj"

}  // namespace brindle::content
