#include "content_gen/page_relief.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/figure_painter.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/page_renderer.hpp"
#include "content_gen/print_layout.hpp"

namespace brindle::content {

namespace {

constexpr double kCellPixels = 30;        // 2.5 mm on paper
constexpr double kEdgeThickness = 0.006;  // page widths
constexpr double kBulge = 0.035;

struct Grid {
    int originX = 0, originY = 0;  // page pixel of node (0, 0)
    int columns = 0, rows = 0;     // cells
    std::vector<std::uint8_t> inside;
    std::vector<double> height;  // 0..1 per cell, from the distance to the outline

    bool in(int c, int r) const {
        return c >= 0 && r >= 0 && c < columns && r < rows &&
               inside[static_cast<std::size_t>(r * columns + c)];
    }
};

Grid rasteriseSilhouette(const Figure& figure) {
    const FigurePlacement placement = pageFigurePlacement(figure);
    const auto b = figure.frontBounds();
    Grid grid;
    const double left = placement.originX + placement.scale * b[0] - kCellPixels;
    const double top = placement.originY - placement.scale * b[3] - kCellPixels;
    const double right = placement.originX + placement.scale * b[2] + kCellPixels;
    const double bottom = placement.originY - placement.scale * b[1] + kCellPixels;
    grid.originX = static_cast<int>(std::floor(left / kCellPixels) * kCellPixels);
    grid.originY = static_cast<int>(std::floor(top / kCellPixels) * kCellPixels);
    grid.columns = static_cast<int>(std::ceil((right - grid.originX) / kCellPixels));
    grid.rows = static_cast<int>(std::ceil((bottom - grid.originY) / kCellPixels));

    SurfaceHandle mask(cairo_image_surface_create(CAIRO_FORMAT_A8, grid.columns, grid.rows));
    {
        ContextHandle cr(cairo_create(mask.get()));
        cairo_scale(cr.get(), 1 / kCellPixels, 1 / kCellPixels);
        cairo_translate(cr.get(), -grid.originX, -grid.originY);
        paintFigure(cr.get(), figure, placement, FigureStyle::Silhouette, 9.0);
    }
    cairo_surface_flush(mask.get());
    const unsigned char* data = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    grid.inside.resize(static_cast<std::size_t>(grid.columns * grid.rows));
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            grid.inside[static_cast<std::size_t>(r * grid.columns + c)] = data[r * stride + c] >= 128 ? 1 : 0;
        }
    }

    // City-block distance to the outside, two passes; the relief rises with its square root.
    std::vector<int> distance(grid.inside.size());
    const int far = grid.columns + grid.rows;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            int& d = distance[static_cast<std::size_t>(r * grid.columns + c)];
            d = grid.in(c, r) ? far : 0;
            if (d == 0) continue;
            d = std::min(d, (c > 0 ? distance[static_cast<std::size_t>(r * grid.columns + c - 1)] : 0) + 1);
            d = std::min(d, (r > 0 ? distance[static_cast<std::size_t>((r - 1) * grid.columns + c)] : 0) + 1);
        }
    }
    int largest = 1;
    for (int r = grid.rows - 1; r >= 0; --r) {
        for (int c = grid.columns - 1; c >= 0; --c) {
            int& d = distance[static_cast<std::size_t>(r * grid.columns + c)];
            if (d == 0) continue;
            d = std::min(
                d, (c + 1 < grid.columns ? distance[static_cast<std::size_t>(r * grid.columns + c + 1)] : 0) +
                       1);
            d = std::min(
                d,
                (r + 1 < grid.rows ? distance[static_cast<std::size_t>((r + 1) * grid.columns + c)] : 0) + 1);
            largest = std::max(largest, d);
        }
    }
    grid.height.resize(distance.size());
    for (std::size_t i = 0; i < distance.size(); ++i) {
        grid.height[i] = std::sqrt(static_cast<double>(distance[i]) / largest);
    }
    return grid;
}

class ReliefBuilder {
  public:
    explicit ReliefBuilder(const Grid& grid) : grid_(grid) {}

    Mesh build() {
        for (int r = 0; r < grid_.rows; ++r) {
            for (int c = 0; c < grid_.columns; ++c) {
                if (!grid_.in(c, r)) continue;
                const auto a = front(c, r), b = front(c + 1, r), cc = front(c + 1, r + 1),
                           d = front(c, r + 1);
                addFace(a, b, cc);
                addFace(a, cc, d);
                const auto ba = back(c, r), bb = back(c + 1, r), bc = back(c + 1, r + 1), bd = back(c, r + 1);
                addFace(ba, bc, bb);
                addFace(ba, bd, bc);
                if (!grid_.in(c, r - 1)) addWall(c, r, c + 1, r, {0, 1});
                if (!grid_.in(c, r + 1)) addWall(c, r + 1, c + 1, r + 1, {0, -1});
                if (!grid_.in(c - 1, r)) addWall(c, r, c, r + 1, {-1, 0});
                if (!grid_.in(c + 1, r)) addWall(c + 1, r, c + 1, r + 1, {1, 0});
            }
        }
        for (auto& n : mesh_.normals) n = normalised(n);
        return std::move(mesh_);
    }

  private:
    Vec2 pagePixel(int node, int nodeRow) const {
        return {grid_.originX + node * kCellPixels, grid_.originY + nodeRow * kCellPixels};
    }
    static Vec3 local(const Vec2& pixel, double z) {
        return {pixel[0] / kPageWidthPx - 0.5,
                (0.5 - pixel[1] / kPageHeightPx) * (kPageHeightMm / kPageWidthMm), z};
    }
    static Vec2 uv(const Vec2& pixel) { return {pixel[0] / kPageWidthPx, 1.0 - pixel[1] / kPageHeightPx}; }

    // A node rises only when all four cells around it are inside, so the outline stays thin.
    double nodeHeight(int c, int r) const {
        double sum = 0;
        for (int dr = -1; dr <= 0; ++dr) {
            for (int dc = -1; dc <= 0; ++dc) {
                if (!grid_.in(c + dc, r + dr)) return kEdgeThickness;
                sum += grid_.height[static_cast<std::size_t>((r + dr) * grid_.columns + c + dc)];
            }
        }
        return kEdgeThickness + kBulge * sum / 4;
    }

    std::uint32_t front(int c, int r) { return node(frontNodes_, c, r, -nodeHeight(c, r)); }
    std::uint32_t back(int c, int r) { return node(backNodes_, c, r, 0.0); }

    std::uint32_t node(std::map<std::pair<int, int>, std::uint32_t>& nodes, int c, int r, double z) {
        const auto [it, added] = nodes.try_emplace({c, r}, 0u);
        if (added) {
            const Vec2 pixel = pagePixel(c, r);
            it->second = mesh_.addVertex(local(pixel, z), {0, 0, 0}, uv(pixel));
        }
        return it->second;
    }

    // Adds the triangle and its area-weighted normal to its corners (normalised at the end).
    void addFace(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.triangles.push_back({a, b, c});
        const Vec3 n = cross(subtract(mesh_.positions[b], mesh_.positions[a]),
                             subtract(mesh_.positions[c], mesh_.positions[a]));
        for (std::uint32_t v : {a, b, c}) {
            for (int i = 0; i < 3; ++i)
                mesh_.normals[v][static_cast<std::size_t>(i)] += n[static_cast<std::size_t>(i)];
        }
    }

    void addWall(int c0, int r0, int c1, int r1, Vec2 outward) {
        const Vec2 p = pagePixel(c0, r0), q = pagePixel(c1, r1);
        const Vec3 normal{outward[0], outward[1], 0};
        const std::uint32_t pf = mesh_.addVertex(local(p, -nodeHeight(c0, r0)), normal, uv(p));
        const std::uint32_t qf = mesh_.addVertex(local(q, -nodeHeight(c1, r1)), normal, uv(q));
        const std::uint32_t qb = mesh_.addVertex(local(q, 0), normal, uv(q));
        const std::uint32_t pb = mesh_.addVertex(local(p, 0), normal, uv(p));
        const Vec3 n = cross(subtract(mesh_.positions[qf], mesh_.positions[pf]),
                             subtract(mesh_.positions[qb], mesh_.positions[pf]));
        if (n[0] * outward[0] + n[1] * outward[1] >= 0) {
            mesh_.triangles.push_back({pf, qf, qb});
            mesh_.triangles.push_back({pf, qb, pb});
        } else {
            mesh_.triangles.push_back({pf, qb, qf});
            mesh_.triangles.push_back({pf, pb, qb});
        }
    }

    const Grid& grid_;
    Mesh mesh_;
    std::map<std::pair<int, int>, std::uint32_t> frontNodes_, backNodes_;
};

}  // namespace

std::string pageModelPath(const CharacterDefinition& character) {
    return "pages/" + character.fileStem() + "_model.obj";
}

Mesh buildPageRelief(const CharacterDefinition& character) {
    const Grid grid = rasteriseSilhouette(buildFigure(character));
    return ReliefBuilder(grid).build();
}

Status<> writePageRelief(const CharacterDefinition& character, const std::filesystem::path& streamingAssets) {
    const Mesh mesh = buildPageRelief(character);
    if (mesh.triangles.empty()) return Error{character.key + ": the page's figure has no silhouette"};
    return writeFileAtomically(streamingAssets / pageModelPath(character),
                               formatObj(mesh, character.key + "_page", "", ""));
}

}  // namespace brindle::content
