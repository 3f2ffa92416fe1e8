// Reduces a closed triangle mesh to a triangle budget by quadric-error edge collapses: each step
// moves one vertex onto a neighbour where that changes the surface least. Every triangle carries
// a label (its colour); the borders between labels are kept: a vertex on a border only slides
// along it, and where three labels meet it stays. Collapses that would fold a triangle over or
// pinch the surface are refused. Kept vertices keep their positions, so they stay on the surface.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content_gen/character_catalog.hpp"

namespace brindle::content {

struct LabelledMesh {
    std::vector<Vec3> positions;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<int> labels;  // one per triangle
};

// The result lists only the vertices still used, in their original order.
LabelledMesh simplifyMesh(const LabelledMesh& mesh, std::size_t targetTriangles);

}  // namespace brindle::content
