/*
 * Lays a character out as one list of solids in rest pose: each helper adds the solids of some
 * body parts, the character's props follow, and one joint per part completes the figure. The y
 * axis points up, the face looks towards -z and the left side is at +x. The body's own sizes and
 * places are fixed here; the character chooses colours, hair style and props.
 */
#include "content_gen/figure_builder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brindle::content {

namespace {

constexpr Rgb kEye{0x20, 0x16, 0x0f};
constexpr Rgb kMouth{0xb2, 0x3a, 0x48};
constexpr Rgb kCheek{0xf0, 0x8a, 0x8a};

Shape solid(ShapeKind kind, Part part, Vec3 centre, Vec3 size, Rgb colour, double roll = 0,
            Axis axis = Axis::Y) {
    return Shape{kind, part, centre, size, axis, roll, colour, false};
}

// The face's marks lie on the head like paint rather than standing off it.
Shape mark(Vec3 centre, Vec3 size, Rgb colour) {
    Shape s = solid(ShapeKind::Ellipsoid, Part::Head, centre, size, colour);
    // The surface builder leaves fitted solids out when it shapes a part and only takes their
    // colour; paintFigure draws them like any other solid.
    s.fitted = true;
    return s;
}

void addLegs(const CharacterDefinition& c, std::vector<Shape>& out) {
    for (int side : {1, -1}) {
        const Part part = side > 0 ? Part::LegL : Part::LegR;
        const double x = 0.07 * side;
        out.push_back(solid(ShapeKind::Ellipsoid, part, {x, 0.04, -0.03}, {0.11, 0.08, 0.17}, c.shoes));
        // Spans y 0.07 to 0.43, so it reaches into the shoe, whose top is at 0.08, and into the
        // hips, which start at 0.40. buildFigureSurface rejects a figure that falls into separate
        // pieces.
        out.push_back(solid(ShapeKind::Cylinder, part, {x, 0.25, 0}, {0.1, 0.36, 0.1}, c.trousers));
    }
}

void addTorso(const CharacterDefinition& c, std::vector<Shape>& out) {
    out.push_back(solid(ShapeKind::Cylinder, Part::Body, {0, 0.45, 0}, {0.27, 0.1, 0.17}, c.trousers));
    out.push_back(solid(ShapeKind::Ellipsoid, Part::Body, {0, 0.6, 0}, {0.31, 0.37, 0.2}, c.shirt));
    out.push_back(solid(ShapeKind::Cylinder, Part::Body, {0, 0.77, 0}, {0.07, 0.06, 0.07}, c.skin));
}

void addArms(const CharacterDefinition& c, std::vector<Shape>& out) {
    for (int side : {1, -1}) {
        const Part part = side > 0 ? Part::ArmL : Part::ArmR;
        // The shoulder rounds the sleeve's top into the body around the arm's pivot.
        out.push_back(
            solid(ShapeKind::Ellipsoid, part, {0.175 * side, 0.705, 0}, {0.09, 0.08, 0.085}, c.shirt));
        // The roll turns the sleeve's lower end outwards: 8 degrees move it about 0.017, from x =
        // 0.19 to 0.207, close to the hand at 0.21. Multiplying by side mirrors this on the right.
        out.push_back(solid(ShapeKind::Cylinder, part, {0.19 * side, 0.6, 0}, {0.075, 0.25, 0.075}, c.shirt,
                            8.0 * side));
        out.push_back(
            solid(ShapeKind::Ellipsoid, part, {0.21 * side, 0.46, 0}, {0.075, 0.075, 0.075}, c.skin));
    }
}

void addHair(const CharacterDefinition& c, std::vector<Shape>& out) {
    if (c.hair == HairStyle::None) return;
    // This cap's centre lies behind the head's, so in the front view the head covers its middle
    // and the wider cap shows around the edge. The solid after it sits in front of the head and
    // stays visible above the face.
    out.push_back(
        solid(ShapeKind::Ellipsoid, Part::Head, {0, 0.915, 0.015}, {0.265, 0.21, 0.245}, c.hairColour));
    out.push_back(solid(ShapeKind::Ellipsoid, Part::Head, {0, 0.965, -0.06}, {0.2, 0.07, 0.1}, c.hairColour));
    if (c.hair == HairStyle::Long) {
        out.push_back(solid(ShapeKind::Box, Part::Head, {0, 0.83, 0.06}, {0.27, 0.2, 0.1}, c.hairColour));
    } else if (c.hair == HairStyle::Bun) {
        out.push_back(
            solid(ShapeKind::Ellipsoid, Part::Head, {0, 1.015, 0.05}, {0.1, 0.085, 0.1}, c.hairColour));
    }
}

void addHead(const CharacterDefinition& c, std::vector<Shape>& out) {
    out.push_back(solid(ShapeKind::Ellipsoid, Part::Head, {0, 0.87, 0}, {0.24, 0.25, 0.22}, c.skin));
    for (int side : {1, -1}) {
        out.push_back(mark({0.045 * side, 0.89, -0.1}, {0.03, 0.042, 0.02}, kEye));
        out.push_back(mark({0.075 * side, 0.845, -0.085}, {0.04, 0.025, 0.02}, kCheek));
        // The ears share z = 0 with the head, so the painter's stable sort draws them after it
        // only because they are added later.
        out.push_back(
            solid(ShapeKind::Ellipsoid, Part::Head, {0.122 * side, 0.87, 0}, {0.03, 0.06, 0.05}, c.skin));
    }
    out.push_back(solid(ShapeKind::Ellipsoid, Part::Head, {0, 0.86, -0.113}, {0.026, 0.032, 0.02}, c.skin));
    out.push_back(mark({0, 0.815, -0.102}, {0.065, 0.018, 0.012}, kMouth));
}

}  // namespace

const PartJoint& Figure::joint(Part part) const {
    for (const auto& j : joints) {
        if (j.part == part) return j;
    }
    return joints.front();
}

std::array<double, 4> Figure::frontBounds() const {
    std::array<double, 4> b{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const auto& s : shapes) {
        // Bounding circle of the turned outline keeps this simple and safe.
        const double roll = s.rollDegrees * std::numbers::pi / 180.0;
        // Half the width of the box around the turned rectangle: a sleeve of 0.075 by 0.25 at 8
        // degrees gives about 0.055 instead of 0.0375. The absolute values keep a negative roll
        // from shrinking it.
        const double hx = 0.5 * (std::abs(std::cos(roll)) * s.size[0] + std::abs(std::sin(roll)) * s.size[1]);
        const double hy = 0.5 * (std::abs(std::sin(roll)) * s.size[0] + std::abs(std::cos(roll)) * s.size[1]);
        b[0] = std::min(b[0], s.centre[0] - hx);
        b[1] = std::min(b[1], s.centre[1] - hy);
        b[2] = std::max(b[2], s.centre[0] + hx);
        b[3] = std::max(b[3], s.centre[1] + hy);
    }
    return b;
}

Figure buildFigure(const CharacterDefinition& character) {
    Figure figure;
    addLegs(character, figure.shapes);
    addTorso(character, figure.shapes);
    addArms(character, figure.shapes);
    addHair(character, figure.shapes);
    addHead(character, figure.shapes);
    figure.shapes.insert(figure.shapes.end(), character.props.begin(), character.props.end());
    // The surface builder finds a pivot by part index, so this order must stay that of kAllParts.
    // Body, being first, is also what joint() falls back to.
    figure.joints = {
        {Part::Body, Part::Body, {0, 0.42, 0}},    {Part::Head, Part::Body, {0, 0.77, 0}},
        {Part::ArmL, Part::Body, {0.17, 0.72, 0}}, {Part::ArmR, Part::Body, {-0.17, 0.72, 0}},
        {Part::LegL, Part::Body, {0.07, 0.42, 0}}, {Part::LegR, Part::Body, {-0.07, 0.42, 0}},
    };
    return figure;
}

}  // namespace brindle::content
