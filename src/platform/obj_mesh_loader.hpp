// Reading Wavefront OBJ models into a Mesh.
//
// Understands v, vt, vn and f (polygons are split into triangle fans; indices may be negative,
// counting back from the last element); other statements (o, g, s, usemtl, mtllib, ...) are
// skipped. Coordinates are taken as written: the content tool writes them in the engine's
// left-handed, y-up frame. The reader is defensive, as model files come from bundles too: it
// limits the size of the file and of every array and refuses bad numbers and indices with the
// line they are on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/mesh.hpp"

namespace brindle {

struct ObjLimits {
    size_t maxBytes = 64u << 20;
    size_t maxElements = 1u << 22;  // of each of v, vt, vn, and of triangle corners
    size_t maxPolygonCorners = 256;
};

// The mesh, or what is wrong with the text ("line N: ..." for a bad statement).
Result<std::shared_ptr<Mesh>> loadObjMesh(std::string_view text, const ObjLimits& limits = {});

}  // namespace brindle
