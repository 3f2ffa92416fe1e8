// The things the occupations' settings are made of (a rocket, a cooking pot, a fire hydrant, a
// book...), each a line drawing of a few large closed areas in a unit box, standing on the box's
// bottom edge. Pages place them big around the character and small in the frame; cards place
// them behind the character.
#pragma once

#include <cairo.h>

#include "content_gen/sketch.hpp"

namespace brindle::content {

enum class Motif {
    Star,
    Moon,
    Planet,
    Rocket,
    Cloud,
    Sun,
    Tree,
    Flower,
    House,
    FirstAidKit,
    Heart,
    PillBottle,
    Flame,
    Hydrant,
    Ladder,
    CookingPot,
    Cupcake,
    Carrot,
    Aeroplane,
    TrafficCone,
    Car,
    Blackboard,
    Book,
    Apple,
    BrickWall,
    Hammer,
    Wrench,
    Gear,
    Easel,
    Palette,
    MusicNote,
    Drum,
    Flask,
    LightBulb,
    Envelope,
    Mailbox,
    Fish,
    Bubbles,
    Seaweed,
    Bread,
    Boat,
    Anchor,
    Lighthouse,
    Camera,
    Scales,
    Gavel,
    PawPrint,
    Bone,
    Bookshelf,
    Shell,
    Tent,
    Badge,
    Stethoscope,
    Spotlight,
    Tower,
    Oven,
    Kennel,
    Crane,
    ShipWheel,
    Guitar,
    Tractor,
};

// Draws the motif in the square (x, y, size) (y down), standing on the square's bottom edge.
void drawMotif(cairo_t* cr, Motif motif, double x, double y, double size, const SketchInk& ink,
               bool mirrored = false);

}  // namespace brindle::content
