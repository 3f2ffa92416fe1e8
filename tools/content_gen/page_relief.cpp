#include "content_gen/page_relief.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "content_gen/cairo_handles.hpp"
#include "content_gen/figure_builder.hpp"
#include "content_gen/figure_painter.hpp"
#include "content_gen/file_io.hpp"
#include "content_gen/page_layout.hpp"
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
        paintFigure(cr.get(), figure, placement, FigureStyle::Silhouette, kPageOutline);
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

// Where the parts of the relief that the page does not show (the flat back and the side walls)
// take their colours: the nearest page point inside a flat area of the drawing's fills, found on
// the figure painted coloured. Lines (outlines, details) and the borders between fills are not
// flat, so a wall standing on the outline takes the colour of the area just inside it, and the
// back takes the area it lies under, without the line art drawn there.
class FlatAreas {
  public:
    static constexpr int kStep = 3;    // page pixels per sample
    static constexpr int kRadius = 4;  // samples around a flat one that share its colour
    static constexpr int kReach = 80;  // samples searched around a point (about 2 cm)
    static constexpr int kInk = 12;    // the lines are black; the darkest fills are well above

    explicit FlatAreas(const Figure& figure) {
        const FigurePlacement placement = pageFigurePlacement(figure);
        const auto b = figure.frontBounds();
        const double margin = 2 * kCellPixels;
        originX_ = static_cast<int>(placement.originX + placement.scale * b[0] - margin);
        originY_ = static_cast<int>(placement.originY - placement.scale * b[3] - margin);
        width_ = static_cast<int>((placement.scale * (b[2] - b[0]) + 2 * margin) / kStep) + 1;
        height_ = static_cast<int>((placement.scale * (b[3] - b[1]) + 2 * margin) / kStep) + 1;
        const Picture coloured(*this, figure, placement, FigureStyle::Coloured);
        // The coloured figure's lines are nearly as dark as its darkest fills (a judge's robe), so
        // the line art says where the lines are.
        const Picture lines(*this, figure, placement, FigureStyle::LineArt);
        flat_.assign(static_cast<std::size_t>(width_ * height_), 0);
        for (int y = kRadius; y < height_ - kRadius; ++y)
            for (int x = kRadius; x < width_ - kRadius; ++x)
                flat_[index(x, y)] = isFlat(coloured, x, y) && isClear(lines, x, y) ? 1 : 0;
    }

    // The page pixel of the flat sample nearest to `pixel`, or `pixel` when none is within reach.
    Vec2 nearest(const Vec2& pixel) const {
        const int cx = static_cast<int>((pixel[0] - originX_) / kStep);
        const int cy = static_cast<int>((pixel[1] - originY_) / kStep);
        int best = -1;
        long bestDistance = 0;
        for (int ring = 0; ring <= kReach && best < 0; ++ring) {
            // Each ring is searched whole, so the nearest of it wins, not the first.
            for (int y = cy - ring; y <= cy + ring; ++y)
                for (int x = cx - ring; x <= cx + ring; ++x) {
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != ring) continue;
                    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !flat_[index(x, y)]) continue;
                    const long d =
                        static_cast<long>(x - cx) * (x - cx) + static_cast<long>(y - cy) * (y - cy);
                    if (best < 0 || d < bestDistance) {
                        best = static_cast<int>(index(x, y));
                        bestDistance = d;
                    }
                }
        }
        if (best < 0) return pixel;
        return {originX_ + (best % width_ + 0.5) * kStep, originY_ + (best / width_ + 0.5) * kStep};
    }

  private:
    // The figure painted on the sampling grid, as the page paints it.
    class Picture {
      public:
        Picture(const FlatAreas& grid, const Figure& figure, const FigurePlacement& placement,
                FigureStyle style)
            : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, grid.width_, grid.height_)) {
            {
                ContextHandle cr(cairo_create(surface_.get()));
                cairo_scale(cr.get(), 1.0 / kStep, 1.0 / kStep);
                cairo_translate(cr.get(), -grid.originX_, -grid.originY_);
                paintFigure(cr.get(), figure, placement, style, kPageOutline);
            }
            cairo_surface_flush(surface_.get());
            data_ = cairo_image_surface_get_data(surface_.get());
            stride_ = cairo_image_surface_get_stride(surface_.get());
        }
        std::uint32_t operator()(int x, int y) const {
            std::uint32_t v;
            std::memcpy(&v, data_ + y * stride_ + x * 4, 4);
            return v;
        }

      private:
        SurfaceHandle surface_;
        const unsigned char* data_ = nullptr;
        int stride_ = 0;
    };

    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    // No line of the line art at or right next to the sample.
    static bool isClear(const Picture& lines, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::uint32_t v = lines(x + dx, y + dy);
                if (((v >> 16) & 0xff) < 128 || ((v >> 8) & 0xff) < 128 || (v & 0xff) < 128) return false;
            }
        return true;
    }

    // Opaque (inside the figure), not the lines' black ink, and the same colour all around.
    static bool isFlat(const Picture& at, int x, int y) {
        const std::uint32_t centre = at(x, y);
        if ((centre >> 24) != 0xff) return false;
        const int r = (centre >> 16) & 0xff, g = (centre >> 8) & 0xff, b = centre & 0xff;
        if (std::max({r, g, b}) <= kInk) return false;
        for (int dy = -kRadius; dy <= kRadius; ++dy)
            for (int dx = -kRadius; dx <= kRadius; ++dx) {
                const std::uint32_t v = at(x + dx, y + dy);
                if ((v >> 24) != 0xff) return false;
                const int dr = std::abs(static_cast<int>((v >> 16) & 0xff) - r);
                const int dg = std::abs(static_cast<int>((v >> 8) & 0xff) - g);
                const int db = std::abs(static_cast<int>(v & 0xff) - b);
                if (std::max({dr, dg, db}) > 8) return false;
            }
        return true;
    }

    int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
    std::vector<std::uint8_t> flat_;
};

class ReliefBuilder {
  public:
    ReliefBuilder(const Grid& grid, const FlatAreas& flat) : grid_(grid), flat_(flat) {}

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
    // Where a node stands: a rim node moves to the mean of the rim nodes around it, which turns
    // the grid's staircase into the outline's slope; the others stay on the grid.
    Vec2 place(int c, int r) const {
        if (!onRim(c, r)) return pagePixel(c, r);
        Vec2 sum{0, 0};
        int count = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (!onRim(c + dc, r + dr) || !touchesInside(c + dc, r + dr)) continue;
                const Vec2 p = pagePixel(c + dc, r + dr);
                sum = {sum[0] + p[0], sum[1] + p[1]};
                ++count;
            }
        return {sum[0] / count, sum[1] / count};
    }
    bool touchesInside(int c, int r) const {
        return grid_.in(c - 1, r - 1) || grid_.in(c, r - 1) || grid_.in(c - 1, r) || grid_.in(c, r);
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

    // The front shows the page where it stands, except on its rim: a rim node lies on or just
    // outside the drawn outline (the cells are coarser than the drawing), so it takes the part's
    // colour just inside instead of the outline's ink or the paper around the figure.
    std::uint32_t front(int c, int r) { return node(frontNodes_, c, r, -nodeHeight(c, r), onRim(c, r)); }
    bool onRim(int c, int r) const {
        for (int dr = -1; dr <= 0; ++dr)
            for (int dc = -1; dc <= 0; ++dc)
                if (!grid_.in(c + dc, r + dr)) return true;
        return false;
    }
    std::uint32_t back(int c, int r) { return node(backNodes_, c, r, 0.0, true); }

    std::uint32_t node(std::map<std::pair<int, int>, std::uint32_t>& nodes, int c, int r, double z,
                       bool hidden) {
        const auto [it, added] = nodes.try_emplace({c, r}, 0u);
        if (added) {
            const Vec2 pixel = pagePixel(c, r);
            it->second =
                mesh_.addVertex(local(place(c, r), z), {0, 0, 0}, uv(hidden ? flat_.nearest(pixel) : pixel));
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
        // Square to the wall as it stands once its ends are smoothed, facing out.
        const Vec3 along = subtract(local(place(c1, r1), 0), local(place(c0, r0), 0));
        Vec3 normal = normalised({along[1], -along[0], 0});
        if (normal[0] * outward[0] + normal[1] * outward[1] < 0) normal = {-normal[0], -normal[1], 0};
        // The wall takes the colour just inside the outline it stands on (page pixels grow down).
        const Vec2 inward{-outward[0] * kCellPixels / 2, outward[1] * kCellPixels / 2};
        const Vec2 pu = uv(flat_.nearest({p[0] + inward[0], p[1] + inward[1]}));
        const Vec2 qu = uv(flat_.nearest({q[0] + inward[0], q[1] + inward[1]}));
        const Vec2 ps = place(c0, r0), qs = place(c1, r1);
        const std::uint32_t pf = mesh_.addVertex(local(ps, -nodeHeight(c0, r0)), normal, pu);
        const std::uint32_t qf = mesh_.addVertex(local(qs, -nodeHeight(c1, r1)), normal, qu);
        const std::uint32_t qb = mesh_.addVertex(local(qs, 0), normal, qu);
        const std::uint32_t pb = mesh_.addVertex(local(ps, 0), normal, pu);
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
    const FlatAreas& flat_;
    Mesh mesh_;
    std::map<std::pair<int, int>, std::uint32_t> frontNodes_, backNodes_;
};

}  // namespace

std::string pageModelPath(const CharacterDefinition& character) {
    return "pages/" + character.fileStem() + "_model.obj";
}

Mesh buildPageRelief(const CharacterDefinition& character) {
    const Figure figure = buildFigure(character);
    const Grid grid = rasteriseSilhouette(figure);
    const FlatAreas flat(figure);
    return ReliefBuilder(grid, flat).build();
}

Status<> writePageRelief(const CharacterDefinition& character, const std::filesystem::path& streamingAssets) {
    const Mesh mesh = buildPageRelief(character);
    if (mesh.triangles.empty()) return Error{character.key + ": the page's figure has no silhouette"};
    return writeFileAtomically(streamingAssets / pageModelPath(character),
                               formatObj(mesh, character.key + "_page", "", ""));
}

}  // namespace brindle::content
