// Reading generated files back: PNG sizes, OBJ meshes (for the checks, the tests and the
// preview rasteriser). The OBJ reader accepts what formatObj writes (v, vt, vn and triangles
// as v/vt/vn) and rejects anything out of range, so a broken file is reported, not drawn.
#pragma once

#include <filesystem>
#include <utility>

#include "base/result.hpp"
#include "content_gen/mesh.hpp"

namespace brindle::content {

// Width and height from the PNG header.
Result<std::pair<int, int>> readPngSize(const std::filesystem::path& path);

Result<Mesh> readObj(const std::filesystem::path& path);

// Fails unless every texture coordinate lies in 0..1 and the mesh has triangles.
Status<> checkMeshTextureCoordinates(const Mesh& mesh, const std::string& context);

}  // namespace brindle::content
