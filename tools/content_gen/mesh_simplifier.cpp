/*
 * Reduces a labelled triangle mesh by repeatedly pulling one end of an edge onto the other,
 * cheapest first, while keeping the borders between labels in place. The constructor gives every
 * vertex a quadric that measures distance from the planes around it, then queues both directions
 * of each edge. run takes candidates from the queue, skips outdated ones, tests the rest with
 * canCollapse and carries them out with collapse, which queues the changed edges again. result
 * then gathers the surviving triangles into a compact mesh. Vertices are never moved to new
 * places: the output positions are a subset of the input's.
 */
#include "content_gen/mesh_simplifier.hpp"

#include <algorithm>
#include <cmath>
#include <queue>

#include "content_gen/mesh.hpp"

namespace brindle::content {

namespace {

// Multiplies the fourth power of an edge's length. Plane errors are an area times a squared
// distance, so they also grow with the fourth power, and scaling the whole mesh leaves the order
// of the collapses as it was, apart from rounding.
constexpr double kLengthCharge = 0.005;
constexpr std::size_t kMostNeighbours = 12;

// The symmetric 4 x 4 matrix of a sum of squared plane distances, upper triangle only.
struct Quadric {
    // For a plane (a, b, c, d) the order is aa, ab, ac, ad, bb, bc, bd, cc, cd, dd; addPlane and
    // error must both keep to it.
    std::array<double, 10> m{};

    // Expects n of length one and d = -dot(n, point on the plane), so that dot(n, p) + d is the
    // distance of p.
    void addPlane(const Vec3& n, double d, double weight) {
        const double a = n[0], b = n[1], c = n[2];
        const std::array<double, 10> q{a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
        for (std::size_t i = 0; i < 10; ++i) m[i] += weight * q[i];
    }
    void add(const Quadric& o) {
        for (std::size_t i = 0; i < 10; ++i) m[i] += o.m[i];
    }
    double error(const Vec3& p) const {
        const double x = p[0], y = p[1], z = p[2];
        // The entries off the diagonal count twice because only half of the symmetric matrix is
        // stored. The result is the weighted sum of squared distances from p to all planes added
        // so far.
        return m[0] * x * x + 2 * m[1] * x * y + 2 * m[2] * x * z + 2 * m[3] * x + m[4] * y * y +
               2 * m[5] * y * z + 2 * m[6] * y + m[7] * z * z + 2 * m[8] * z + m[9];
    }
};

double dot(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// One possible collapse of `from` onto `to`, with the stamps both vertices had when it was queued.
// The queue cannot remove entries from its middle, so a candidate whose stamps no longer match is
// simply thrown away when it surfaces.
struct Candidate {
    double cost;
    std::uint32_t from, to;
    std::uint32_t fromStamp, toStamp;
    // The queue pops the cheapest; equal costs go by vertex numbers, so the order never varies.
    bool operator<(const Candidate& o) const {
        if (cost != o.cost) return cost > o.cost;
        if (from != o.from) return from > o.from;
        return to > o.to;
    }
};

class Simplifier {
  public:
    // The order of steps matters: addBorderConstraints looks edges up in faces_, so those lists
    // are filled first, and the quadrics must be finished before push works out any cost.
    explicit Simplifier(const LabelledMesh& mesh)
        : positions_(mesh.positions),
          triangles_(mesh.triangles),
          labels_(mesh.labels),
          alive_(mesh.triangles.size(), true),
          faces_(mesh.positions.size()),
          quadrics_(mesh.positions.size()),
          stamps_(mesh.positions.size(), 0) {
        for (std::uint32_t f = 0; f < triangles_.size(); ++f) {
            for (std::uint32_t v : triangles_[f]) faces_[v].push_back(f);
            const auto& t = triangles_[f];
            const Vec3 n = cross(subtract(positions_[t[1]], positions_[t[0]]),
                                 subtract(positions_[t[2]], positions_[t[0]]));
            // This is twice the triangle's area. As a weight it lets large faces count for more
            // than small ones; a triangle without area has no plane and adds nothing.
            const double area = std::sqrt(dot(n, n));
            if (area <= 0) continue;
            const Vec3 unit = normalised(n);
            for (std::uint32_t v : t) quadrics_[v].addPlane(unit, -dot(unit, positions_[t[0]]), area);
        }
        addBorderConstraints();
        for (const auto& t : triangles_) {
            for (std::size_t e = 0; e < 3; ++e) {
                // Each edge lies on two triangles; the one that lists it rising pushes it.
                const std::uint32_t a = t[e], b = t[(e + 1) % 3];
                if (a > b) continue;
                // Both directions are queued because the error is taken at the vertex that stays,
                // so a onto b may cost more than b onto a.
                push(a, b);
                push(b, a);
            }
        }
        live_ = triangles_.size();
    }

    // May stop above the target when no permitted collapse is left. On a closed mesh each collapse
    // removes two triangles, so it may also end one below: 101 with a target of 100 becomes 99.
    void run(std::size_t target) {
        while (live_ > target && !queue_.empty()) {
            const Candidate c = queue_.top();
            queue_.pop();
            if (c.fromStamp != stamps_[c.from] || c.toStamp != stamps_[c.to]) continue;
            // A refused candidate is not put back. The edge gets another chance only when a later
            // collapse onto one of its ends queues it again.
            if (!canCollapse(c.from, c.to)) continue;
            collapse(c.from, c.to);
        }
    }

    LabelledMesh result() const {
        LabelledMesh out;
        std::vector<std::uint32_t> renumber(positions_.size(), UINT32_MAX);
        std::vector<bool> used(positions_.size(), false);
        for (std::size_t f = 0; f < triangles_.size(); ++f) {
            if (alive_[f]) {
                for (std::uint32_t v : triangles_[f]) used[v] = true;
            }
        }
        // Kept vertices stay in their original order and close up the gaps; those without a living
        // triangle are dropped. Labels are copied beside their triangles, so the two lists still
        // match by index.
        for (std::uint32_t v = 0; v < positions_.size(); ++v) {
            if (!used[v]) continue;
            renumber[v] = static_cast<std::uint32_t>(out.positions.size());
            out.positions.push_back(positions_[v]);
        }
        for (std::size_t f = 0; f < triangles_.size(); ++f) {
            if (!alive_[f]) continue;
            const auto& t = triangles_[f];
            out.triangles.push_back({renumber[t[0]], renumber[t[1]], renumber[t[2]]});
            out.labels.push_back(labels_[f]);
        }
        return out;
    }

  private:
    // Planes through each label border, at right angles to the surface, hold the border's line.
    void addBorderConstraints() {
        for (std::uint32_t f = 0; f < triangles_.size(); ++f) {
            const auto& t = triangles_[f];
            const Vec3 n = normalised(cross(subtract(positions_[t[1]], positions_[t[0]]),
                                            subtract(positions_[t[2]], positions_[t[0]])));
            for (int e = 0; e < 3; ++e) {
                const std::uint32_t a = t[static_cast<std::size_t>(e)],
                                    b = t[static_cast<std::size_t>((e + 1) % 3)];
                // A border edge is met once from each of its triangles, so both surfaces add a
                // plane through it.
                if (!isBorderEdge(a, b)) continue;
                const Vec3 along = subtract(positions_[b], positions_[a]);
                const Vec3 side = normalised(cross(along, n));
                const double weight = dot(along, along) * 4;
                // The plane contains the edge, so sliding a vertex along a straight border costs
                // nothing here, while leaving the line is charged. An edge 0.5 long has the weight
                // 0.25 * 4 = 1.
                quadrics_[a].addPlane(side, -dot(side, positions_[a]), weight);
                quadrics_[b].addPlane(side, -dot(side, positions_[a]), weight);
            }
        }
    }

    void pushEdgesOf(std::uint32_t v) {
        for (std::uint32_t w : neighbours(v)) {
            push(v, w);
            push(w, v);
        }
    }

    // A small charge for the edge's length keeps flat regions from collapsing into a few fans of
    // long slivers: among equally flat choices, the shortest edge goes first.
    void push(std::uint32_t from, std::uint32_t to) {
        Quadric q = quadrics_[from];
        q.add(quadrics_[to]);
        const Vec3 d = subtract(positions_[to], positions_[from]);
        const double lengthSquared = dot(d, d);
        // The charge is tiny for short edges: a length of 0.1 adds 0.005 * 0.01 * 0.01 = 5e-7. In
        // curved places the plane error therefore usually decides.
        const double cost = q.error(positions_[to]) + kLengthCharge * lengthSquared * lengthSquared;
        queue_.push({cost, from, to, stamps_[from], stamps_[to]});
    }

    // The labels of the triangles around v.
    std::vector<int> labelsAround(std::uint32_t v) const {
        std::vector<int> around;
        // There is no test of alive_ here or in neighbours, because collapse takes dead triangles
        // out of the lists of the vertices that remain.
        for (std::uint32_t f : faces_[v]) {
            if (std::find(around.begin(), around.end(), labels_[f]) == around.end())
                around.push_back(labels_[f]);
        }
        return around;
    }
    // Whether the edge a-b separates two labels.
    bool isBorderEdge(std::uint32_t a, std::uint32_t b) const {
        // -1 means that no triangle on the edge has been found yet, so it must not be used as a
        // label.
        int first = -1;
        for (std::uint32_t f : faces_[a]) {
            const auto& t = triangles_[f];
            if (!alive_[f] || std::find(t.begin(), t.end(), b) == t.end()) continue;
            if (first == -1) {
                first = labels_[f];
            } else if (labels_[f] != first) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::uint32_t> neighbours(std::uint32_t v) const {
        std::vector<std::uint32_t> out;
        for (std::uint32_t f : faces_[v]) {
            for (std::uint32_t w : triangles_[f]) {
                if (w != v && std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
            }
        }
        return out;
    }

    // Tests the labels first, then the connections, then the shape of the triangles that would be
    // left. It changes nothing, and it must be asked just before collapse, since earlier collapses
    // alter all three answers.
    bool canCollapse(std::uint32_t from, std::uint32_t to) const {
        const std::vector<int> around = labelsAround(from);
        // A point where three or more labels meet is a fixed corner of the pattern. It may receive
        // other vertices but is never pulled away itself.
        if (around.size() > 2) return false;
        if (around.size() == 2) {
            // A border point may move only along its border; a step inwards would drag the line
            // between the labels with it.
            if (!isBorderEdge(from, to)) return false;
            // Only a plain point of a border slides: exactly two border edges meet there.
            int borderEdges = 0;
            for (std::uint32_t w : neighbours(from)) borderEdges += isBorderEdge(from, w) ? 1 : 0;
            if (borderEdges != 2) return false;
        }
        // The two triangles on the edge must be the only ones the vertices share, and the kept
        // vertex must not gather so many triangles that they turn into slivers.
        const std::vector<std::uint32_t> a = neighbours(from), b = neighbours(to);
        // The merged vertex has a + b - 4 neighbours: two are shared, and the two ends no longer
        // count each other. With 8 and 8 the sum is 16, which just passes and leaves 12.
        if (a.size() + b.size() > kMostNeighbours + 4) return false;
        int shared = 0;
        for (std::uint32_t w : a) shared += std::find(b.begin(), b.end(), w) != b.end() ? 1 : 0;
        // With more than two shared neighbours the collapse would press separate parts of the
        // surface together.
        if (shared != 2) return false;
        for (std::uint32_t f : faces_[from]) {
            const auto& t = triangles_[f];
            if (std::find(t.begin(), t.end(), to) != t.end()) continue;
            std::array<Vec3, 3> p{positions_[t[0]], positions_[t[1]], positions_[t[2]]};
            const Vec3 before = cross(subtract(p[1], p[0]), subtract(p[2], p[0]));
            for (std::size_t k = 0; k < 3; ++k) {
                if (t[k] == from) p[k] = positions_[to];
            }
            const Vec3 after = cross(subtract(p[1], p[0]), subtract(p[2], p[0]));
            const double lb = std::sqrt(dot(before, before)), la = std::sqrt(dot(after, after));
            // Refuses a triangle that would shrink to nothing or turn its normal by more than
            // about 72 degrees, whose cosine is 0.3. This keeps faces from flipping over.
            if (la <= 1e-14 || dot(before, after) < 0.3 * lb * la) return false;
        }
        return true;
    }

    // Call only after canCollapse has agreed. Triangles holding both ends die, and the others at
    // `from` are rewritten to use `to`.
    void collapse(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t f : faces_[from]) {
            auto& t = triangles_[f];
            if (std::find(t.begin(), t.end(), to) != t.end()) {
                alive_[f] = false;
                --live_;
                for (std::uint32_t w : t) {
                    auto& list = faces_[w];
                    // The list of `from` is left alone because the outer loop is walking through
                    // it; it is emptied in one go afterwards.
                    if (w != from) list.erase(std::remove(list.begin(), list.end(), f), list.end());
                }
                continue;
            }
            for (auto& w : t) {
                if (w == from) w = to;
            }
            faces_[to].push_back(f);
        }
        faces_[from].clear();
        // The kept vertex takes over the planes of the lost one, so error builds up over many
        // collapses and is still measured against the original surface.
        quadrics_[to].add(quadrics_[from]);
        // Only the edges at `to` change their cost; the others are checked again when they come up.
        ++stamps_[from];
        ++stamps_[to];
        // Comes last, so that the new candidates see the updated triangles and quadrics and carry
        // the new stamps.
        pushEdgesOf(to);
    }

    std::vector<Vec3> positions_;
    std::vector<std::array<std::uint32_t, 3>> triangles_;
    std::vector<int> labels_;
    std::vector<bool> alive_;
    // For each vertex, the living triangles that use it; empty once the vertex has been collapsed
    // away.
    std::vector<std::vector<std::uint32_t>> faces_;
    std::vector<Quadric> quadrics_;
    std::vector<std::uint32_t> stamps_;
    std::priority_queue<Candidate> queue_;
    std::size_t live_ = 0;
};

}  // namespace

// Works on copies, so the input stays as it was. It needs one label per triangle, and callers
// should check the size of the result rather than count on the exact target.
LabelledMesh simplifyMesh(const LabelledMesh& mesh, std::size_t targetTriangles) {
    Simplifier simplifier(mesh);
    simplifier.run(targetTriangles);
    return simplifier.result();
}

}  // namespace brindle::content
