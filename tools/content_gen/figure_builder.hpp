// Turns a character definition into its figure: the shared body (legs, shoes, trousers, torso,
// neck, head, face, hair, arms, hands) plus the character's props, as solids in figure units.
// The same list feeds the 3D model, the card drawing, the line art and the page model, so the
// printed figure and the 3D figure always agree.
#pragma once

#include <vector>

#include "content_gen/character_catalog.hpp"

namespace brindle::content {

struct PartJoint {
    Part part;
    Part parent;  // Body's parent is the model root (parent == part)
    Vec3 pivot;   // in figure units; the part turns about this point
};

struct Figure {
    std::vector<Shape> shapes;      // in rest pose, figure units
    std::vector<PartJoint> joints;  // in kAllParts order

    const PartJoint& joint(Part part) const;
    // Bounds of the front view (x, y) of all shapes: {minX, minY, maxX, maxY}.
    std::array<double, 4> frontBounds() const;
};

Figure buildFigure(const CharacterDefinition& character);

}  // namespace brindle::content
