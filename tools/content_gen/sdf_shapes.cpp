#include "content_gen/sdf_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brindle::content {

namespace {

double length2(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// Moves a point into the solid's own frame: centred, roll undone, the axis along +y.
Vec3 toCanonical(const Shape& shape, double c, double s, const Vec3& p) {
    const double x = p[0] - shape.centre[0], y = p[1] - shape.centre[1], z = p[2] - shape.centre[2];
    const Vec3 q{c * x + s * y, -s * x + c * y, z};
    const bool turns = shape.kind == ShapeKind::Cylinder || shape.kind == ShapeKind::Cone;
    if (turns && shape.axis == Axis::X) return {-q[1], q[0], q[2]};
    if (turns && shape.axis == Axis::Z) return {q[0], q[2], -q[1]};
    return q;
}

// Half extents in the canonical frame (the axis component moved to y for cylinders and cones).
Vec3 canonicalHalfSize(const Shape& shape) {
    const Vec3& s = shape.size;
    const bool turns = shape.kind == ShapeKind::Cylinder || shape.kind == ShapeKind::Cone;
    if (turns && shape.axis == Axis::X) return {s[1] / 2, s[0] / 2, s[2] / 2};
    if (turns && shape.axis == Axis::Z) return {s[0] / 2, s[2] / 2, s[1] / 2};
    return {s[0] / 2, s[1] / 2, s[2] / 2};
}

// A box with its edges rounded by a third of its thinnest half extent, so it blends softly.
double boxDistance(const Vec3& p, const Vec3& h) {
    const double r = std::min({h[0], h[1], h[2]}) / 3;
    const double qx = std::abs(p[0]) - h[0] + r, qy = std::abs(p[1]) - h[1] + r,
                 qz = std::abs(p[2]) - h[2] + r;
    const double outside =
        std::sqrt(std::max(qx, 0.0) * std::max(qx, 0.0) + std::max(qy, 0.0) * std::max(qy, 0.0) +
                  std::max(qz, 0.0) * std::max(qz, 0.0));
    return outside + std::min(std::max({qx, qy, qz}), 0.0) - r;
}

double ellipsoidDistance(const Vec3& p, const Vec3& r) {
    const double k0 = std::sqrt((p[0] / r[0]) * (p[0] / r[0]) + (p[1] / r[1]) * (p[1] / r[1]) +
                                (p[2] / r[2]) * (p[2] / r[2]));
    const double k1 = std::sqrt((p[0] / (r[0] * r[0])) * (p[0] / (r[0] * r[0])) +
                                (p[1] / (r[1] * r[1])) * (p[1] / (r[1] * r[1])) +
                                (p[2] / (r[2] * r[2])) * (p[2] / (r[2] * r[2])));
    if (k1 < 1e-12) return -std::min({r[0], r[1], r[2]});
    return k0 * (k0 - 1.0) / k1;
}

// A cone along y, its tip at +h; an elliptic section is made round by scaling x and z to the
// larger radius.
double coneDistance(const Vec3& p, const Vec3& half) {
    const double radius = std::max(half[0], half[2]);
    const double px = p[0] * radius / half[0], pz = p[2] * radius / half[2];
    const double h = half[1], r1 = radius, r2 = 0;
    const double qx = length2(px, pz), qy = p[1];
    const double cax = qx - std::min(qx, qy < 0 ? r1 : r2), cay = std::abs(qy) - h;
    const double k2x = r2 - r1, k2y = 2 * h;
    const double t = std::clamp(((r2 - qx) * k2x + (h - qy) * k2y) / (k2x * k2x + k2y * k2y), 0.0, 1.0);
    const double cbx = qx - r2 + k2x * t, cby = qy - h + k2y * t;
    const double sign = cbx < 0 && cay < 0 ? -1.0 : 1.0;
    return sign * std::sqrt(std::min(cax * cax + cay * cay, cbx * cbx + cby * cby));
}

// A cylinder along y with its rims rounded, so a sleeve's top reads as a shoulder and a hat's
// crown as felt, not as a cut.
double cylinderDistance(const Vec3& p, const Vec3& half) {
    const double radius = std::max(half[0], half[2]);
    const double px = p[0] * radius / half[0], pz = p[2] * radius / half[2];
    const double r = 0.35 * std::min(radius, half[1]);
    const double dx = length2(px, pz) - (radius - r), dy = std::abs(p[1]) - (half[1] - r);
    return length2(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) - r;
}

}  // namespace

SolidDistance::SolidDistance(const Shape& shape)
    : shape_(shape),
      cosRoll_(std::cos(shape.rollDegrees * std::numbers::pi / 180.0)),
      sinRoll_(std::sin(shape.rollDegrees * std::numbers::pi / 180.0)),
      reach_(0.5 * std::sqrt(shape.size[0] * shape.size[0] + shape.size[1] * shape.size[1] +
                             shape.size[2] * shape.size[2])),
      back_(shape.fitted ? -shape.centre[2] : 0.0),
      half_(canonicalHalfSize(shape)) {}

double SolidDistance::operator()(const Vec3& p) const {
    // The nearest point of the (drawn out) solid's bounding sphere, its centre's z clamped.
    const double shift = back_ > 0 ? std::clamp(p[2] - shape_.centre[2], 0.0, back_)
                                   : std::clamp(p[2] - shape_.centre[2], back_, 0.0);
    const Vec3 q{p[0], p[1], p[2] - shift};
    const double dx = q[0] - shape_.centre[0], dy = q[1] - shape_.centre[1], dz = q[2] - shape_.centre[2];
    const double bound = std::sqrt(dx * dx + dy * dy + dz * dz) - reach_;
    return bound > kNear ? bound : exact(q);
}

double SolidDistance::exact(const Vec3& p) const {
    const Vec3 q = toCanonical(shape_, cosRoll_, sinRoll_, p);
    switch (shape_.kind) {
        case ShapeKind::Box:
            return boxDistance(q, half_);
        case ShapeKind::Ellipsoid:
            return ellipsoidDistance(q, half_);
        case ShapeKind::Cylinder:
            return cylinderDistance(q, half_);
        case ShapeKind::Cone:
            return coneDistance(q, half_);
    }
    return 1.0;
}

double smoothMin(double a, double b, double k) {
    if (k <= 0) return std::min(a, b);
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}

}  // namespace brindle::content
