#include "content_gen/figure_surface.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content_gen/isosurface.hpp"
#include "content_gen/mesh.hpp"
#include "content_gen/sdf_shapes.hpp"

namespace brindle::content {

namespace {

constexpr std::size_t kParts = kAllParts.size();
// The widest blend between two solids of one part, and between a limb and the body at its joint.
constexpr double kPartBlend = 0.02;
constexpr double kJointBlend = 0.045;
constexpr double kJointReach = 0.1;

using PartValues = std::array<double, kParts>;

double distanceBetween(const Vec3& a, const Vec3& b) {
    const Vec3 d = subtract(a, b);
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

class FigureField {
  public:
    FigureField(const Figure& figure, double overlap) : figure_(figure), overlap_(overlap) {
        for (std::size_t i = 0; i < figure.shapes.size(); ++i) {
            const Shape& s = figure.shapes[i];
            const double thinnest = std::min({s.size[0], s.size[1], s.size[2]});
            blend_.push_back(std::min(kPartBlend, 0.3 * thinnest));
            distance_.emplace_back(s);
            std::size_t owner = 0;
            while (!(figure.shapes[owner].colour == s.colour)) ++owner;
            colourOwner_.push_back(static_cast<int>(owner));
        }
    }

    // Each part's solids blended together; a part without solids is far away everywhere. Fitted
    // solids take no room: they only colour the surface of the others.
    PartValues parts(const Vec3& p) const {
        PartValues out;
        out.fill(1e3);
        for (std::size_t i = 0; i < figure_.shapes.size(); ++i) {
            const Shape& s = figure_.shapes[i];
            if (s.fitted) continue;
            const auto part = static_cast<std::size_t>(s.part);
            out[part] = smoothMin(out[part], distance_[i](p), blend_[i]);
        }
        return out;
    }

    // The whole figure: the limbs and head melt into the body near their joints only, so an arm
    // hanging against the side keeps its crease there.
    double surface(const PartValues& v, const Vec3& p) const {
        double d = v[0];
        for (std::size_t k = 1; k < kParts; ++k) {
            const double reach = distanceBetween(p, figure_.joints[k].pivot) / kJointReach;
            d = smoothMin(d, v[k], kJointBlend * std::clamp(1.0 - reach, 0.0, 1.0));
        }
        return d;
    }

    // Part k's piece: the surface where part k's solids are the nearest, grown by the overlap.
    // Returns the two terms whose maximum is the piece's field.
    std::array<double, 2> pieceTerms(std::size_t k, const PartValues& v, double whole) const {
        double others = std::numeric_limits<double>::max();
        for (std::size_t j = 0; j < kParts; ++j) {
            if (j != k) others = std::min(others, v[j]);
        }
        return {whole, v[k] - others - overlap_};
    }

    // Whether part k's solids are the nearest at p (not only within the overlap), and whether p
    // on part k's piece lies on the figure's skin rather than on the cut.
    bool owns(std::size_t k, const Vec3& p) const {
        const PartValues v = parts(p);
        return pieceTerms(k, v, 0)[1] + overlap_ < 0;
    }
    bool onSkin(std::size_t k, const Vec3& p) const {
        const PartValues v = parts(p);
        const auto terms = pieceTerms(k, v, surface(v, p));
        return terms[0] >= terms[1];
    }

    double piece(std::size_t k, const Vec3& p) const {
        const PartValues v = parts(p);
        const auto terms = pieceTerms(k, v, surface(v, p));
        return std::max(terms[0], terms[1]);
    }

    // The gradient of whichever term shapes the piece at p: the blended skin, or the cut.
    Vec3 normal(std::size_t k, const Vec3& p, double step) const {
        const PartValues v = parts(p);
        const auto terms = pieceTerms(k, v, surface(v, p));
        const bool skin = terms[0] >= terms[1];
        const auto term = [&](const Vec3& q) {
            const PartValues w = parts(q);
            const auto t = pieceTerms(k, w, surface(w, q));
            return skin ? t[0] : t[1];
        };
        Vec3 g{};
        for (std::size_t i = 0; i < 3; ++i) {
            Vec3 a = p, b = p;
            a[i] += step;
            b[i] -= step;
            g[i] = term(a) - term(b);
        }
        return normalised(g);
    }

    // Distance to the nearest solid of the colour whose first solid is `owner`.
    double colourDistance(int owner, const Vec3& p) const {
        double best = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < figure_.shapes.size(); ++i) {
            if (colourOwner_[i] != owner) continue;
            best = std::min(best, distance_[i](p));
        }
        return best;
    }

    // The colour that shows at p, the one of the solid p is deepest in (or nearest to), as the
    // first solid of that colour: solids of one colour share a label and leave no border.
    int colourAt(const Vec3& p) const {
        int best = 0;
        double bestDistance = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < figure_.shapes.size(); ++i) {
            const double d = distance_[i](p);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return colourOwner_[static_cast<std::size_t>(best)];
    }

  private:
    const Figure& figure_;
    double overlap_;
    std::vector<double> blend_;
    std::vector<SolidDistance> distance_;
    std::vector<int> colourOwner_;
};

Vec3 gradientOf(const auto& f, const Vec3& p, double step) {
    Vec3 g{};
    for (std::size_t i = 0; i < 3; ++i) {
        Vec3 a = p, b = p;
        a[i] += step;
        b[i] -= step;
        g[i] = (f(a) - f(b)) / (2 * step);
    }
    return g;
}

double dotOf(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Keeps the patches of part k's surface that hold some point where part k is truly the nearest
// and some point of the skin. Elsewhere a patch only lies in the overlap (the robe's cloth just
// over a leg), which the neighbouring part's piece covers anyway, or it is all cut, a lump of
// the part hidden inside another one (a leg's top under the robe).
void dropOverlapPatches(const FigureField& field, std::size_t part, TriangleSoup& soup) {
    std::vector<std::uint32_t> root(soup.positions.size());
    for (std::uint32_t v = 0; v < root.size(); ++v) root[v] = v;
    const auto find = [&](std::uint32_t v) {
        while (root[v] != v) v = root[v] = root[root[v]];
        return v;
    };
    for (const auto& t : soup.triangles) {
        root[find(t[1])] = find(t[0]);
        root[find(t[2])] = find(t[0]);
    }
    std::vector<bool> owned(soup.positions.size(), false), skin(soup.positions.size(), false);
    for (std::uint32_t v = 0; v < root.size(); ++v) {
        const std::uint32_t r = find(v);
        if (!owned[r] && field.owns(part, soup.positions[v])) owned[r] = true;
        if (!skin[r] && field.onSkin(part, soup.positions[v])) skin[r] = true;
    }
    std::erase_if(soup.triangles, [&](const auto& t) { return !owned[find(t[0])] || !skin[find(t[0])]; });
}

// Moves every vertex between exactly two colours onto the line where the two colours' solids
// meet, along the surface, so colour borders run smooth instead of along the grid's steps.
void settleColourBorders(const FigureField& field, std::size_t part, double spacing, LabelledMesh& mesh) {
    std::vector<std::array<int, 3>> labels(mesh.positions.size(), {-1, -1, -1});
    for (std::size_t f = 0; f < mesh.triangles.size(); ++f) {
        for (std::uint32_t v : mesh.triangles[f]) {
            auto& seen = labels[v];
            const int label = mesh.labels[f];
            for (int& slot : seen) {
                if (slot == label) break;
                if (slot == -1) {
                    slot = label;
                    break;
                }
            }
        }
    }
    const double step = spacing * 0.25;
    const auto piece = [&](const Vec3& q) { return field.piece(part, q); };
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const auto& seen = labels[v];
        if (seen[1] == -1 || seen[2] != -1) continue;
        Vec3 p = mesh.positions[v];
        const auto difference = [&](const Vec3& q) {
            return field.colourDistance(seen[0], q) - field.colourDistance(seen[1], q);
        };
        for (int round = 0; round < 2; ++round) {
            const Vec3 n = normalised(gradientOf(piece, p, step));
            const Vec3 g = gradientOf(difference, p, step);
            const double across = dotOf(g, n);
            const Vec3 t{g[0] - across * n[0], g[1] - across * n[1], g[2] - across * n[2]};
            const double tt = dotOf(t, t);
            if (tt < 1e-8) break;
            const double move =
                std::clamp(-difference(p) / tt, -spacing / std::sqrt(tt), spacing / std::sqrt(tt));
            for (std::size_t i = 0; i < 3; ++i) p[i] += move * t[i];
            const Vec3 gp = gradientOf(piece, p, step);
            const double gg = dotOf(gp, gp);
            if (gg < 1e-8) break;
            const double off = piece(p) / gg;
            for (std::size_t i = 0; i < 3; ++i) p[i] -= off * gp[i];
        }
        mesh.positions[v] = p;
    }
}

// A box around every solid, a few grid steps wider so the outermost samples lie outside.
SampleGrid emptyGrid(const Figure& figure, double spacing) {
    Vec3 low{1e9, 1e9, 1e9}, high{-1e9, -1e9, -1e9};
    for (const Shape& s : figure.shapes) {
        const double reach =
            0.5 * std::sqrt(s.size[0] * s.size[0] + s.size[1] * s.size[1] + s.size[2] * s.size[2]);
        for (std::size_t i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], s.centre[i] - reach);
            high[i] = std::max(high[i], s.centre[i] + reach);
        }
    }
    SampleGrid grid;
    grid.spacing = spacing;
    for (std::size_t i = 0; i < 3; ++i) {
        grid.origin[i] = std::floor(low[i] / spacing - 3) * spacing;
        grid.count[i] = static_cast<int>(std::ceil((high[i] - grid.origin[i]) / spacing)) + 4;
    }
    const std::size_t total = static_cast<std::size_t>(grid.count[0]) *
                              static_cast<std::size_t>(grid.count[1]) *
                              static_cast<std::size_t>(grid.count[2]);
    grid.values.assign(total, 1.0f);
    return grid;
}

// The piece of the inside (samples below zero, joined through their faces) each sample is in,
// numbered from 1; outside samples get 0.
std::vector<int> insidePieces(const SampleGrid& grid, int& pieces) {
    std::vector<int> seen(grid.values.size(), 0);
    std::vector<std::size_t> stack;
    pieces = 0;
    const std::array<int, 3> n = grid.count;
    for (std::size_t start = 0; start < grid.values.size(); ++start) {
        if (seen[start] != 0 || grid.values[start] >= 0) continue;
        ++pieces;
        seen[start] = pieces;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(at % static_cast<std::size_t>(n[0]));
            const int y =
                static_cast<int>((at / static_cast<std::size_t>(n[0])) % static_cast<std::size_t>(n[1]));
            const int z =
                static_cast<int>(at / (static_cast<std::size_t>(n[0]) * static_cast<std::size_t>(n[1])));
            const std::array<std::array<int, 3>, 6> steps{
                {{{1, 0, 0}}, {{-1, 0, 0}}, {{0, 1, 0}}, {{0, -1, 0}}, {{0, 0, 1}}, {{0, 0, -1}}}};
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1], nz = z + s[2];
                if (nx < 0 || ny < 0 || nz < 0 || nx >= n[0] || ny >= n[1] || nz >= n[2]) continue;
                const std::size_t next = grid.index(nx, ny, nz);
                if (seen[next] != 0 || grid.values[next] >= 0) continue;
                seen[next] = pieces;
                stack.push_back(next);
            }
        }
    }
    return seen;
}

// Names the solids whose centres lie in another piece than the largest one.
std::string floatingSolids(const Figure& figure, const SampleGrid& grid) {
    int count = 0;
    const std::vector<int> piece = insidePieces(grid, count);
    if (count == 1) return {};
    std::vector<std::size_t> sizes(static_cast<std::size_t>(count) + 1, 0);
    for (int p : piece) ++sizes[static_cast<std::size_t>(p)];
    const auto largest = static_cast<int>(std::max_element(sizes.begin() + 1, sizes.end()) - sizes.begin());
    std::string names;
    for (std::size_t i = 0; i < figure.shapes.size(); ++i) {
        std::array<int, 3> at{};
        for (std::size_t k = 0; k < 3; ++k) {
            at[k] = std::clamp(
                static_cast<int>(std::lround((figure.shapes[i].centre[k] - grid.origin[k]) / grid.spacing)),
                0, grid.count[k] - 1);
        }
        const int p = piece[grid.index(at[0], at[1], at[2])];
        if (p != 0 && p != largest)
            names += (names.empty() ? "solid " : ", ") + std::to_string(i) + " on " +
                     partName(figure.shapes[i].part);
    }
    return std::to_string(count) + " separate pieces (" + (names.empty() ? "small ones" : names) +
           "); every solid must touch another";
}

}  // namespace

Result<std::vector<SurfacePiece>> buildFigureSurface(const Figure& figure,
                                                     const FigureSurfaceOptions& options) {
    const FigureField field(figure, options.spacing);
    SampleGrid whole = emptyGrid(figure, options.spacing);
    std::vector<SampleGrid> pieces(kParts, whole);
    for (int z = 0; z < whole.count[2]; ++z) {
        for (int y = 0; y < whole.count[1]; ++y) {
            for (int x = 0; x < whole.count[0]; ++x) {
                const Vec3 p = whole.position(x, y, z);
                const PartValues v = field.parts(p);
                const double d = field.surface(v, p);
                const std::size_t at = whole.index(x, y, z);
                whole.values[at] = static_cast<float>(d);
                for (std::size_t k = 0; k < kParts; ++k) {
                    const auto terms = field.pieceTerms(k, v, d);
                    pieces[k].values[at] = static_cast<float>(std::max(terms[0], terms[1]));
                }
            }
        }
    }
    if (const std::string floating = floatingSolids(figure, whole); !floating.empty()) {
        return Error{"the figure is " + floating};
    }

    std::vector<LabelledMesh> meshed(kParts);
    std::size_t total = 0;
    for (std::size_t k = 0; k < kParts; ++k) {
        TriangleSoup soup = extractIsosurface(pieces[k]);
        dropOverlapPatches(field, k, soup);
        LabelledMesh& mesh = meshed[k];
        mesh.positions = std::move(soup.positions);
        mesh.triangles = std::move(soup.triangles);
        for (const auto& t : mesh.triangles) {
            const Vec3& a = mesh.positions[t[0]];
            const Vec3& b = mesh.positions[t[1]];
            const Vec3& c = mesh.positions[t[2]];
            mesh.labels.push_back(field.colourAt(
                {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3}));
        }
        settleColourBorders(field, k, options.spacing, mesh);
        total += mesh.triangles.size();
    }

    std::vector<SurfacePiece> out;
    for (std::size_t k = 0; k < kParts; ++k) {
        SurfacePiece piece{kAllParts[k], {}, {}};
        if (!meshed[k].triangles.empty()) {
            const std::size_t target =
                options.triangleBudget * meshed[k].triangles.size() / std::max<std::size_t>(total, 1);

            piece.mesh = simplifyMesh(meshed[k], std::max<std::size_t>(target, 16));
            for (const Vec3& p : piece.mesh.positions)
                piece.normals.push_back(field.normal(k, p, options.spacing * 0.5));
        }
        out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace brindle::content
