/*
 * Renders meshes into an RGB image without perspective, using a depth buffer. A first pass turns
 * all vertices to find their bounds and fit them to the image; a second turns them again into
 * pixels, fills the triangles and shades each visible point from the one texture. The items share
 * the bounds and the depth buffer, so they hide each other correctly whatever their order.
 */
#include "content_gen/software_rasteriser.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brindle::content {

namespace {

struct ScreenVertex {
    double x, y, depth;
    Vec3 normal;
    Vec2 uv;
};

// Turns about the y axis by the yaw, then about the x axis by the pitch. At a yaw of 90 degrees
// (1, 0, 0) becomes (0, 0, -1) before the pitch; smaller z is nearer the viewer.
struct ViewTransform {
    double cy, sy, cp, sp;
    Vec3 turn(const Vec3& p) const {
        const double x = cy * p[0] + sy * p[2], z = -sy * p[0] + cy * p[2];
        return {x, cp * p[1] - sp * z, sp * p[1] + cp * z};
    }
};

void sample(const RgbImage& texture, const Vec2& uv, double light, std::uint8_t* out) {
    // Without a texture the surface is plain grey. The light reaches at most 0.35 + 0.75 = 1.1, so
    // 200 becomes 220 and still fits a byte.
    if (texture.width <= 0) {
        for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(200 * light);
        return;
    }
    // Takes the nearest texel. The clamp catches uv = 1, which would land one past the end, and v
    // is flipped because row 0 is the top.
    const int tx = std::clamp(static_cast<int>(uv[0] * texture.width), 0, texture.width - 1);
    const int ty = std::clamp(static_cast<int>((1.0 - uv[1]) * texture.height), 0, texture.height - 1);
    const std::uint8_t* t = &texture.rgb[static_cast<std::size_t>((ty * texture.width + tx) * 3)];
    for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::min(255.0, t[c] * light));
}

}  // namespace

RgbImage rasterise(const std::vector<DrawItem>& items, const RgbImage& texture, const ViewSettings& view) {
    const double yaw = view.yawDegrees * std::numbers::pi / 180,
                 pitch = view.pitchDegrees * std::numbers::pi / 180;
    const ViewTransform transform{std::cos(yaw), std::sin(yaw), std::cos(pitch), std::sin(pitch)};
    // Compared with turned normals, so the light stays fixed to the viewer, from the upper left
    // front, as the view turns.
    const Vec3 light = normalised({-0.45, 0.6, -0.65});

    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const auto& item : items) {
        for (const auto& p : item.mesh->positions) {
            const Vec3 q =
                transform.turn({p[0] + item.offset[0], p[1] + item.offset[1], p[2] + item.offset[2]});
            minX = std::min(minX, q[0]), maxX = std::max(maxX, q[0]);
            minY = std::min(minY, q[1]), maxY = std::max(maxY, q[1]);
        }
    }
    // The tighter axis decides, and 0.9 leaves a margin: bounds of 2 x 4 in a 400 x 400 image give
    // 0.9 * min(200, 100) = 90. The floor of 1e-6 prevents a division by zero for flat bounds.
    const double scale =
        0.9 * std::min(view.width / std::max(maxX - minX, 1e-6), view.height / std::max(maxY - minY, 1e-6));
    const double centreX = (minX + maxX) / 2, centreY = (minY + maxY) / 2;

    RgbImage image{view.width, view.height, {}};
    image.rgb.resize(static_cast<std::size_t>(view.width * view.height * 3));
    for (std::size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = view.background[i % 3];
    std::vector<double> depth(static_cast<std::size_t>(view.width * view.height),
                              std::numeric_limits<double>::max());

    for (const auto& item : items) {
        const Mesh& mesh = *item.mesh;
        std::vector<ScreenVertex> screen(mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            const auto& p = mesh.positions[i];
            // Must match the turn and offset of the first pass, or the figure would leave its
            // fitted frame. Each position needs its own normal and uv.
            const Vec3 q =
                transform.turn({p[0] + item.offset[0], p[1] + item.offset[1], p[2] + item.offset[2]});
            screen[i] = {view.width / 2.0 + scale * (q[0] - centreX),
                         view.height / 2.0 - scale * (q[1] - centreY), q[2], transform.turn(mesh.normals[i]),
                         mesh.uvs[i]};
        }
        for (const auto& tri : mesh.triangles) {
            const ScreenVertex &a = screen[tri[0]], &b = screen[tri[1]], &c = screen[tri[2]];
            // Twice the signed area. Triangles of either winding are drawn, as dividing by the
            // signed value makes the weights positive inside both; slivers near zero are skipped
            // before that division.
            const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::abs(area) < 1e-9) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(view.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(view.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    const double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const double w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const double z = w0 * a.depth + w1 * b.depth + w2 * c.depth;
                    double& stored = depth[static_cast<std::size_t>(y * view.width + x)];
                    // On equal depth the earlier triangle stays, so an edge shared by two
                    // triangles is not painted over.
                    if (z >= stored) continue;
                    stored = z;
                    Vec3 n{};
                    for (std::size_t k = 0; k < 3; ++k)
                        n[k] = w0 * a.normal[k] + w1 * b.normal[k] + w2 * c.normal[k];
                    n = normalised(n);
                    // The absolute value lights both sides of a surface alike.
                    const double diffuse = std::abs(n[0] * light[0] + n[1] * light[1] + n[2] * light[2]);
                    const Vec2 uv{w0 * a.uv[0] + w1 * b.uv[0] + w2 * c.uv[0],
                                  w0 * a.uv[1] + w1 * b.uv[1] + w2 * c.uv[1]};
                    sample(texture, uv, 0.35 + 0.75 * diffuse,
                           &image.rgb[static_cast<std::size_t>((y * view.width + x) * 3)]);
                }
            }
        }
    }
    return image;
}

}  // namespace brindle::content
