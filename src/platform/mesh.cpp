/*
 * Holds a mesh's arrays; each setter replaces one array whole and then calls touch(). Only the
 * index list is checked, against the positions held at that moment, so positions must be set
 * before indices. Setting positions also refreshes the bounds.
 */
#include "platform/mesh.hpp"

#include <algorithm>

#include "base/log.hpp"

namespace brindle {

void Mesh::setPositions(std::vector<Vec3> p) {
    positions_ = std::move(p);
    recalculateBounds();
    touch();
}

void Mesh::setNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    touch();
}

void Mesh::setUv(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    touch();
}

void Mesh::setColors(std::vector<Color32> c) {
    colors_ = std::move(c);
    touch();
}

// Both checks come before the move, so a refused list leaves the previous indices in place. With 4
// positions, {0, 1, 2, 3} fails on its length and {0, 1, 4} on index 4.
bool Mesh::setIndices(std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        logError("mesh '" + name() + "': " + std::to_string(indices.size()) +
                 " indices are not whole triangles");
        return false;
    }
    for (uint32_t i : indices)
        if (i >= positions_.size()) {
            logError("mesh '" + name() + "': index " + std::to_string(i) + " is beyond its " +
                     std::to_string(positions_.size()) + " vertices");
            return false;
        }
    indices_ = std::move(indices);
    touch();
    return true;
}

void Mesh::setBoneWeights(std::vector<BoneWeight> w) {
    boneWeights_ = std::move(w);
    touch();
}

void Mesh::setBindPoses(std::vector<Mat4> poses) {
    bindPoses_ = std::move(poses);
    touch();
}

void Mesh::recalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real point keeps the origin out of a box that doesn't contain it.
    Vec3 lo = positions_.front();
    Vec3 hi = lo;
    for (Vec3 p : positions_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_ = {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace brindle
