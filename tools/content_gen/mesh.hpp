// Triangle meshes with positions, normals and texture coordinates, the solids the figures are
// made of, and Wavefront OBJ output.
//
// Winding: for every triangle (a, b, c) the cross product (b - a) x (c - a) points out of the
// solid, along the vertex normals. Numbers are written with fixed precision so the files are the
// same on every run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content_gen/character_catalog.hpp"

namespace brindle::content {

using Vec2 = std::array<double, 2>;

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::array<std::uint32_t, 3>> triangles;

    std::uint32_t addVertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    std::size_t triangleCount() const { return triangles.size(); }
};

// Adds the solid, moved by -origin (so a part's mesh is relative to its pivot), every vertex with
// the texture coordinate `uv` (the solid's palette cell).
void appendShape(Mesh& mesh, const Shape& shape, const Vec3& origin, const Vec2& uv);

// OBJ text: optional "mtllib"/"usemtl" lines, then v, vt, vn and f records (1-based, v/vt/vn).
std::string formatObj(const Mesh& mesh, const std::string& objectName, const std::string& materialLibrary,
                      const std::string& materialName);

Vec3 normalised(const Vec3& v);
Vec3 cross(const Vec3& a, const Vec3& b);
Vec3 subtract(const Vec3& a, const Vec3& b);

}  // namespace brindle::content
