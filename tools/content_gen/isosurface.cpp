/*
 * Turns a sampled field into triangles in two passes. The first finds the box of samples below
 * zero, the second feeds each grid cube touching that box to an extractor, which splits it into
 * tetrahedra and cuts those that hold both signs. Cut points are remembered by grid edge for the
 * whole run, so neighbouring tetrahedra and cubes reuse the same vertex and the mesh needs no
 * welding afterwards.
 */
#include "content_gen/isosurface.hpp"

#include <algorithm>
#include <unordered_map>

#include "content_gen/mesh.hpp"

namespace brindle::content {

namespace {

// Corner c of a cube is at (c & 1, (c >> 1) & 1, (c >> 2) & 1). The six tetrahedra walk from
// corner 0 to corner 7 along the axes in each order.
constexpr std::array<std::array<int, 4>, 6> kTetrahedra{{
    {{0, 1, 3, 7}},
    {{0, 1, 5, 7}},
    {{0, 2, 3, 7}},
    {{0, 2, 6, 7}},
    {{0, 4, 5, 7}},
    {{0, 4, 6, 7}},
}};

// Holds the mesh as it grows and the map of edges already cut. Use one extractor for a whole grid,
// since vertices are shared only within it, and call take last because it moves the mesh out.
class Extractor {
  public:
    explicit Extractor(const SampleGrid& grid) : grid_(grid) {}

    void cube(int x, int y, int z) {
        std::array<std::size_t, 8> node{};
        std::array<Vec3, 8> place{};
        std::array<float, 8> value{};
        bool inside = false, outside = false;
        for (int c = 0; c < 8; ++c) {
            node[c] = grid_.index(x + (c & 1), y + ((c >> 1) & 1), z + ((c >> 2) & 1));
            value[c] = grid_.values[node[c]];
            (value[c] < 0 ? inside : outside) = true;
        }
        // Most work is skipped here: without both signs no edge is cut, so the positions are not
        // even computed. A sample of exactly zero counts as outside.
        if (!inside || !outside) return;
        for (int c = 0; c < 8; ++c)
            place[c] = grid_.position(x + (c & 1), y + ((c >> 1) & 1), z + ((c >> 2) & 1));
        for (const auto& t : kTetrahedra) tetrahedron(t, node, place, value);
    }

    TriangleSoup take() { return std::move(soup_); }

  private:
    void tetrahedron(const std::array<int, 4>& t, const std::array<std::size_t, 8>& node,
                     const std::array<Vec3, 8>& place, const std::array<float, 8>& value) {
        std::array<int, 4> in{}, out{};
        int inCount = 0, outCount = 0;
        for (int c : t) {
            if (value[c] < 0) {
                in[inCount++] = c;
            } else {
                out[outCount++] = c;
            }
        }
        if (inCount == 0 || outCount == 0) return;
        const auto cut = [&](int a, int b) {
            return edgeVertex(node[a], node[b], place[a], place[b], value[a], value[b]);
        };
        // The cut separates inside corners from outside ones, so one such pair is enough to tell
        // which way is out.
        const Vec3 outward = subtract(place[out[0]], place[in[0]]);
        if (inCount == 1) {
            emit(cut(in[0], out[0]), cut(in[0], out[1]), cut(in[0], out[2]), outward);
        } else if (inCount == 3) {
            emit(cut(in[0], out[0]), cut(in[1], out[0]), cut(in[2], out[0]), outward);
        } else {
            // Two corners on each side give a four-sided cut. Consecutive points share a corner of
            // the tetrahedron, so a, b, c, d run round the rim and the diagonal a-c splits it
            // cleanly.
            const std::uint32_t a = cut(in[0], out[0]), b = cut(in[0], out[1]);
            const std::uint32_t c = cut(in[1], out[1]), d = cut(in[1], out[0]);
            emit(a, b, c, outward);
            emit(a, c, d, outward);
        }
    }

    // Winds the triangle so its normal leans the way from an inside corner to an outside one.
    void emit(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
        const auto& p = soup_.positions;
        const Vec3 n = cross(subtract(p[b], p[a]), subtract(p[c], p[a]));
        if (n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] < 0) std::swap(b, c);
        soup_.triangles.push_back({a, b, c});
    }

    // Finds the zero crossing by linear interpolation: values -1 and 3 give t = 0.25, a quarter of
    // the way from the inside corner. Callers pass the inside corner first, so va is below zero,
    // vb is not, and the divisor cannot be zero.
    std::uint32_t edgeVertex(std::size_t na, std::size_t nb, const Vec3& pa, const Vec3& pb, float va,
                             float vb) {
        // The smaller index goes in the high half, so the edge has one key from either end.
        // Indices must fit in 32 bits for keys to stay distinct.
        const std::uint64_t key = na < nb ? (static_cast<std::uint64_t>(na) << 32) | nb
                                          : (static_cast<std::uint64_t>(nb) << 32) | na;
        const auto found = edges_.find(key);
        if (found != edges_.end()) return found->second;
        // Kept off the corners, so no two cuts of a tetrahedron coincide.
        const double t = std::clamp(static_cast<double>(va) / (static_cast<double>(va) - vb), 0.01, 0.99);
        soup_.positions.push_back(
            {pa[0] + t * (pb[0] - pa[0]), pa[1] + t * (pb[1] - pa[1]), pa[2] + t * (pb[2] - pa[2])});
        const auto id = static_cast<std::uint32_t>(soup_.positions.size() - 1);
        edges_.emplace(key, id);
        return id;
    }

    const SampleGrid& grid_;
    TriangleSoup soup_;
    std::unordered_map<std::uint64_t, std::uint32_t> edges_;
};

}  // namespace

TriangleSoup extractIsosurface(const SampleGrid& grid) {
    // Only cubes next to an inside sample can be cut: walk the box around those.
    std::array<int, 3> low = grid.count, high{-1, -1, -1};
    for (int z = 0; z < grid.count[2]; ++z) {
        for (int y = 0; y < grid.count[1]; ++y) {
            for (int x = 0; x < grid.count[0]; ++x) {
                if (grid.values[grid.index(x, y, z)] >= 0) continue;
                const std::array<int, 3> at{x, y, z};
                for (std::size_t i = 0; i < 3; ++i) {
                    low[i] = std::min(low[i], at[i]);
                    high[i] = std::max(high[i], at[i]);
                }
            }
        }
    }
    Extractor extractor(grid);
    // No sample was inside, so the mesh is empty; the bounds below would make no sense.
    if (high[0] < 0) return extractor.take();
    for (std::size_t i = 0; i < 3; ++i) {
        // A cube is named by its lowest corner, so an inside sample at x = 5 touches cubes 4 and
        // 5. The last cube starts at count - 2, because it also reads the sample after it.
        low[i] = std::max(low[i] - 1, 0);
        high[i] = std::min(high[i], grid.count[i] - 2);
    }
    for (int z = low[2]; z <= high[2]; ++z) {
        for (int y = low[1]; y <= high[1]; ++y) {
            for (int x = low[0]; x <= high[0]; ++x) extractor.cube(x, y, z);
        }
    }
    return extractor.take();
}

}  // namespace brindle::content
