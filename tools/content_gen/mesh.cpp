/*
 * Turns boxes, ellipsoids, cylinders and cones into triangles added to a Mesh, and prints a Mesh
 * as OBJ text. appendShape picks the extents and hands them to one of the write functions, which
 * build the solid around the origin with its axis along y. Every point and normal they make passes
 * through ShapeWriter, whose Placement turns, rolls and moves it into position. The turns are pure
 * rotations, so triangles wound outwards in the solid's own frame stay so after placing. Vertices
 * are repeated wherever faces need different normals, which keeps box edges and cap rims sharp.
 */
#include "content_gen/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace brindle::content {

Vec3 subtract(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 normalised(const Vec3& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vector with next to no length has no direction, so +z is returned instead of dividing by
    // zero. Callers that must tell this case apart have to test the length first.
    if (length <= 1e-12) return {0, 0, 1};
    return {v[0] / length, v[1] / length, v[2] / length};
}

// The three arrays grow together, so one index serves position, normal and texture coordinate.
// formatObj relies on this when it writes the same number three times per corner.
std::uint32_t Mesh::addVertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

namespace {

constexpr double kPi = std::numbers::pi;

// Builds a solid in its own frame (centred at the origin, axis along +y), then places it.
struct Placement {
    Vec3 centre;
    Axis axis;
    double roll;

    // Turns a point of the canonical frame (axis along y) to the solid's axis, rolls it about z.
    Vec3 orient(const Vec3& p) const {
        Vec3 q = p;
        // For X the canonical point (0, 1, 0) becomes (1, 0, 0), and for Z it becomes (0, 0, 1).
        // The minus signs make these rotations and not mirrorings, which would turn the triangles
        // inside out.
        if (axis == Axis::X) q = {p[1], -p[0], p[2]};
        if (axis == Axis::Z) q = {p[0], -p[2], p[1]};
        const double c = std::cos(roll), s = std::sin(roll);
        return {c * q[0] - s * q[1], s * q[0] + c * q[1], q[2]};
    }
    // For positions only: a normal must go through orient alone, as adding the centre would bend
    // its direction.
    Vec3 place(const Vec3& p) const {
        const Vec3 o = orient(p);
        return {o[0] + centre[0], o[1] + centre[1], o[2] + centre[2]};
    }
};

// The extents in the canonical frame: the solid's size with the axis component moved to y.
Vec3 canonicalSize(const Shape& shape) {
    const Vec3& s = shape.size;
    // Undoes in advance what Placement::orient does. A size of {0.4, 0.1, 0.2} along X becomes
    // {0.1, 0.4, 0.2}, and orient then carries the 0.4 back to x and the 0.1 back to y.
    if (shape.axis == Axis::X) return {s[1], s[0], s[2]};
    if (shape.axis == Axis::Z) return {s[0], s[2], s[1]};
    return s;
}

int segmentsFor(const Shape& shape) {
    const double largest = std::max({shape.size[0], shape.size[1], shape.size[2]});
    // Small solids get fewer sides: a largest extent of 0.05 gives 10 segments, while exactly 0.06
    // already gives 16.
    return largest < 0.06 ? 10 : 16;
}

class ShapeWriter {
  public:
    // Boxes and ellipsoids are always built with axis Y, because their size is used as given.
    // appendShape makes the same choice for the extents, and the two must agree or the solid is
    // turned without its size following.
    ShapeWriter(Mesh& mesh, const Shape& shape, const Vec3& origin, const Vec2& uv)
        : mesh_(mesh),
          placement_{
              subtract(shape.centre, origin),
              shape.kind == ShapeKind::Box || shape.kind == ShapeKind::Ellipsoid ? Axis::Y : shape.axis,
              shape.rollDegrees * kPi / 180.0},
          uv_(uv) {}

    // Normals may come in at any length, since they are scaled to one here; the write functions
    // use this freedom.
    std::uint32_t vertex(const Vec3& p, const Vec3& n) {
        return mesh_.addVertex(placement_.place(p), normalised(placement_.orient(n)), uv_);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_.triangles.push_back({a, b, c}); }
    // The corners must go round counter-clockwise as seen from outside; the split along a-c then
    // gives two triangles with the same winding.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

  private:
    Mesh& mesh_;
    Placement placement_;
    Vec2 uv_;
};

void writeBox(ShapeWriter& w, const Vec3& size) {
    const Vec3 h{size[0] / 2, size[1] / 2, size[2] / 2};
    // Each face: normal and two in-plane directions u, v with u x v = normal.
    const std::array<std::array<Vec3, 3>, 6> faces{{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                                                    {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
                                                    {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
                                                    {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
                                                    {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
                                                    {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}}}};
    for (const auto& [n, u, v] : faces) {
        std::uint32_t corner[4];
        const int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            Vec3 p{};
            // In each coordinate just one of n, u and v is non-zero, so p[i] is plus or minus
            // h[i]. On the +x face the first corner is (h[0], -h[1], -h[2]). Since u x v = n, the
            // sign order walks the corners counter-clockwise from outside.
            for (int i = 0; i < 3; ++i) p[i] = h[i] * (n[i] + signs[k][0] * u[i] + signs[k][1] * v[i]);
            corner[k] = w.vertex(p, n);
        }
        w.quad(corner[0], corner[1], corner[2], corner[3]);
    }
}

void writeEllipsoid(ShapeWriter& w, const Vec3& size, int segments) {
    // 16 segments give 10 rings; 10 segments give 6.
    const int rings = std::max(6, segments * 5 / 8);
    const Vec3 r{size[0] / 2, size[1] / 2, size[2] / 2};
    std::vector<std::uint32_t> grid;
    for (int ring = 0; ring <= rings; ++ring) {
        const double phi = kPi * ring / rings;  // 0 at the top
        // The last column repeats the first, so the triangle loop can use s + 1 without wrapping.
        // That is why a row holds segments + 1 vertices.
        for (int s = 0; s <= segments; ++s) {
            const double theta = 2 * kPi * s / segments;
            const Vec3 unit{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            const Vec3 p{unit[0] * r[0], unit[1] * r[1], unit[2] * r[2]};
            // The normal of an ellipsoid is the unit direction divided by the radii, not the
            // position itself, which would be right only for a sphere. All three extents must
            // therefore be above zero.
            const Vec3 n{unit[0] / r[0], unit[1] / r[1], unit[2] / r[2]};
            grid.push_back(w.vertex(p, n));
        }
    }
    const int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = grid[ring * row + s], b = grid[ring * row + s + 1];
            const std::uint32_t c = grid[(ring + 1) * row + s + 1], d = grid[(ring + 1) * row + s];
            // At the top a and b are the same point, and in the last ring c and d are, so the
            // triangle without area is left out there. With 16 segments and 10 rings this leaves 2
            // * 16 * 9 = 288 triangles.
            if (ring != 0) w.triangle(a, b, d);
            if (ring != rings - 1) w.triangle(b, c, d);
        }
    }
}

// A cylinder (topScale 1) or a cone (topScale 0) along y, with flat caps.
void writeTube(ShapeWriter& w, const Vec3& size, int segments, double topScale) {
    const double rx = size[0] / 2, rz = size[2] / 2, hy = size[1] / 2;
    const double radius = std::max(rx, rz);
    // The upward lean of the side normals: 0 for a cylinder, radius over height for a cone. A cone
    // of size {1, 1, 1} has radius 0.5 and height 1, so the slope is 0.5.
    const double slope = (1.0 - topScale) * radius / size[1];
    std::vector<std::uint32_t> bottom, top;
    for (int s = 0; s <= segments; ++s) {
        const double theta = 2 * kPi * s / segments;
        const double cx = std::cos(theta), sz = std::sin(theta);
        const Vec3 n{cx * radius / rx, slope, sz * radius / rz};
        bottom.push_back(w.vertex({rx * cx, -hy, rz * sz}, n));
        top.push_back(w.vertex({rx * cx * topScale, hy, rz * sz * topScale}, n));
    }
    // On a cone the top vertices all lie at the tip, but each keeps the normal of its own
    // direction, so the side is shaded round up to the point.
    for (int s = 0; s < segments; ++s) w.quad(bottom[s], top[s], top[s + 1], bottom[s + 1]);
    // The cap gets its own centre and rim, since its normal points straight down while the side
    // vertices at the same places point outwards.
    const std::uint32_t bottomCentre = w.vertex({0, -hy, 0}, {0, -1, 0});
    std::vector<std::uint32_t> bottomRim;
    for (int s = 0; s <= segments; ++s) {
        const double theta = 2 * kPi * s / segments;
        bottomRim.push_back(w.vertex({rx * std::cos(theta), -hy, rz * std::sin(theta)}, {0, -1, 0}));
    }
    for (int s = 0; s < segments; ++s) w.triangle(bottomCentre, bottomRim[s], bottomRim[s + 1]);
    // A cone ends in a point and needs no upper cap.
    if (topScale <= 0) return;
    const std::uint32_t topCentre = w.vertex({0, hy, 0}, {0, 1, 0});
    std::vector<std::uint32_t> topRim;
    for (int s = 0; s <= segments; ++s) {
        const double theta = 2 * kPi * s / segments;
        topRim.push_back(
            w.vertex({rx * std::cos(theta) * topScale, hy, rz * std::sin(theta) * topScale}, {0, 1, 0}));
    }
    // The rim order is the reverse of the bottom cap's, because this cap faces the other way.
    for (int s = 0; s < segments; ++s) w.triangle(topCentre, topRim[s + 1], topRim[s]);
}

}  // namespace

void appendShape(Mesh& mesh, const Shape& shape, const Vec3& origin, const Vec2& uv) {
    ShapeWriter writer(mesh, shape, origin, uv);
    // The tube builder expects the length in y, so cylinders and cones have their extents
    // reordered first.
    const Vec3 size = shape.kind == ShapeKind::Box || shape.kind == ShapeKind::Ellipsoid
                          ? shape.size
                          : canonicalSize(shape);
    switch (shape.kind) {
        case ShapeKind::Box:
            writeBox(writer, size);
            break;
        case ShapeKind::Ellipsoid:
            writeEllipsoid(writer, size, segmentsFor(shape));
            break;
        case ShapeKind::Cylinder:
            writeTube(writer, size, segmentsFor(shape), 1.0);
            break;
        case ShapeKind::Cone:
            writeTube(writer, size, segmentsFor(shape), 0.0);
            break;
    }
}

std::string formatObj(const Mesh& mesh, const std::string& objectName, const std::string& materialLibrary,
                      const std::string& materialName) {
    std::string out;
    // A rough guess at the text length, to save regrowing the string; the output does not depend
    // on it.
    out.reserve(mesh.positions.size() * 96 + mesh.triangles.size() * 40);
    char line[160];
    out += "# Brindle content generator\n";
    if (!materialLibrary.empty()) out += "mtllib " + materialLibrary + "\n";
    out += "o " + objectName + "\n";
    for (const auto& p : mesh.positions) {
        std::snprintf(line, sizeof line, "v %.5f %.5f %.5f\n", p[0], p[1], p[2]);
        out += line;
    }
    for (const auto& t : mesh.uvs) {
        std::snprintf(line, sizeof line, "vt %.6f %.6f\n", t[0], t[1]);
        out += line;
    }
    for (const auto& n : mesh.normals) {
        std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", n[0], n[1], n[2]);
        out += line;
    }
    if (!materialName.empty()) out += "usemtl " + materialName + "\n";
    out += "s 1\n";
    for (const auto& tri : mesh.triangles) {
        // OBJ counts from 1, so vertex 0 is written as 1/1/1. The numbers hold only for a file
        // with this one mesh in it.
        const unsigned a = tri[0] + 1, b = tri[1] + 1, c = tri[2] + 1;
        std::snprintf(line, sizeof line, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c);
        out += line;
    }
    return out;
}

}  // namespace brindle::content
