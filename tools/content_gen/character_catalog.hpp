// The character definitions of content/characters.json: who the 26 characters are, their
// colours and the occupation-specific props. This module only reads and validates the source;
// figure_builder turns a definition into shapes.
//
// Source shape: {"shared_colours": {name: "#rrggbb"}, "characters": [{"key", "name", "hair",
// "animation", "colours": {name: "#rrggbb"}, "props": [{"shape", "part", "at", "size",
// "axis"?, "roll"?, "fitted"?, "colour"}]}]}. Colours of props name a character or shared colour, or are
// "#rrggbb" themselves.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "content_gen/colour.hpp"

namespace brindle::content {

inline constexpr int kCharacterCount = 26;

enum class ShapeKind { Box, Ellipsoid, Cylinder, Cone };
enum class Axis { X, Y, Z };
enum class HairStyle { None, Short, Long, Bun };
enum class AnimationStyle { Wave, Hop, Nod, Sway, Float, Spin };

// The moving parts of every figure, in hierarchy order (Body is the root's only child).
enum class Part { Body, Head, ArmL, ArmR, LegL, LegR };
inline constexpr std::array<Part, 6> kAllParts = {Part::Body, Part::Head, Part::ArmL,
                                                  Part::ArmR, Part::LegL, Part::LegR};

using Vec3 = std::array<double, 3>;

// One solid of a figure, in figure units in the rest pose.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Part part = Part::Body;
    Vec3 centre{};
    Vec3 size{};             // full extents along x, y, z
    Axis axis = Axis::Y;     // of cylinders and cones; a cone's tip points along +axis
    double rollDegrees = 0;  // turn about z through the centre
    Rgb colour;
    // A fitted solid (a stripe, a badge, a face's marks) is painted on its part's other solids: the
    // 3D model colours their surface wherever its outline reaches, seen from the front, instead of
    // standing it off them like a plank.
    bool fitted = false;
};

struct CharacterDefinition {
    int index = 0;
    std::string key;   // lower-case letters only; used in file names
    std::string name;  // English display name, printed on the card
    HairStyle hair = HairStyle::Short;
    AnimationStyle animation = AnimationStyle::Wave;
    Rgb skin, hairColour, shirt, trousers, shoes;
    std::vector<Shape> props;

    // "00_astronaut": the folder and file stem of everything made for this character.
    std::string fileStem() const;
};

Result<std::vector<CharacterDefinition>> loadCharacterCatalog(const std::filesystem::path& path);

const char* partName(Part part);

}  // namespace brindle::content
