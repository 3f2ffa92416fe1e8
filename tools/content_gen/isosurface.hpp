// The zero level of a field sampled on a regular grid, as one watertight triangle mesh: each grid
// cube is split into six tetrahedra around its main diagonal (the same split in every cube, so
// neighbouring cubes share their faces' cuts) and each tetrahedron is cut where the field changes
// sign. Negative values are inside; every triangle winds outwards.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content_gen/character_catalog.hpp"

namespace brindle::content {

struct SampleGrid {
    Vec3 origin{};               // position of sample (0, 0, 0)
    double spacing = 1;          // between neighbouring samples
    std::array<int, 3> count{};  // samples along x, y, z
    std::vector<float> values;   // x fastest, then y, then z

    std::size_t index(int x, int y, int z) const {
        return (static_cast<std::size_t>(z) * static_cast<std::size_t>(count[1]) +
                static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(count[0]) +
               static_cast<std::size_t>(x);
    }
    Vec3 position(int x, int y, int z) const {
        return {origin[0] + x * spacing, origin[1] + y * spacing, origin[2] + z * spacing};
    }
};

struct TriangleSoup {
    std::vector<Vec3> positions;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

// The grid's outermost samples must be outside (positive) for the surface to close.
TriangleSoup extractIsosurface(const SampleGrid& grid);

}  // namespace brindle::content
