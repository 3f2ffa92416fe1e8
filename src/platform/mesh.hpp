// Mesh: the triangles of a model, with per-vertex attributes, as the renderer draws them.
//
// Attributes are parallel arrays (an attribute left empty is absent); indices are triangles,
// three per face, into those arrays. Skinned meshes add four bone influences per vertex and the
// bind pose of each bone (the inverse of the bone's local-to-world at binding time).
// Changing the arrays through the setters bumps the revision and, for positions, the bounds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/asset.hpp"
#include "platform/math.hpp"

namespace brindle {

// An axis-aligned box: centre and full size.
struct Bounds {
    Vec3 center;
    Vec3 size;
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    friend constexpr bool operator==(Bounds, Bounds) = default;
};

struct BoneWeight {
    std::array<int, 4> boneIndex{};
    std::array<float, 4> weight{};
};

class Mesh final : public Asset {
  public:
    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Mat4>& bindPoses() const { return bindPoses_; }
    Bounds bounds() const { return bounds_; }

    void setPositions(std::vector<Vec3> p);
    void setNormals(std::vector<Vec3> n);
    void setUv(std::vector<Vec2> uv);
    void setColors(std::vector<Color32> c);
    // Indices must be whole triangles within the positions; others are refused with a log line.
    bool setIndices(std::vector<uint32_t> indices);
    void setBoneWeights(std::vector<BoneWeight> w);
    void setBindPoses(std::vector<Mat4> poses);

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    void recalculateBounds();

  private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color32> colors_;
    std::vector<uint32_t> indices_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Mat4> bindPoses_;
    Bounds bounds_;
};

}  // namespace brindle
