/*
 * Reads the character list from JSON and checks it while turning it into definitions.
 * loadCharacterCatalog reads the shared colours first, then passes each record to readCharacter,
 * which fills the character's own colours before its props, because readProp looks colour names up
 * in both tables. Nothing is repaired or skipped: the first problem ends the load with an Error,
 * whose text gains its place in the document from the context strings and the file's path at the
 * top. The name tables map JSON words to enum values.
 */
#include "content_gen/character_catalog.hpp"

#include <cmath>
#include <cstdio>
#include <map>

#include "content_gen/json_io.hpp"

namespace brindle::content {

namespace {

using ColourTable = std::map<std::string, Rgb>;

// Reads a whole table or fails on its first bad entry. The context goes in front of the entry's
// name, as in "character 3.colours.skin is not a #rrggbb colour".
Result<ColourTable> readColourTable(const Json& object, const std::string& context) {
    ColourTable table;
    if (!object.is_object()) return Error{context + " is not an object"};
    for (const auto& [name, value] : object.items()) {
        // A value that is not a string becomes an empty optional, so it ends in the same error as
        // a malformed colour.
        const auto colour = value.is_string() ? parseHexColour(value.get<std::string>()) : std::nullopt;
        if (!colour) return Error{context + "." + name + " is not a #rrggbb colour"};
        table[name] = *colour;
    }
    return table;
}

Result<Vec3> readVec3(const Json& record, const char* member, const std::string& context) {
    const auto it = record.find(member);
    if (it == record.end() || !it->is_array() || it->size() != 3) {
        return Error{context + " needs \"" + member + "\" as three numbers"};
    }
    Vec3 v{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) return Error{context + "." + member + " has a non-number"};
        v[i] = (*it)[i].get<double>();
        // The limit holds for sizes as well as positions: 2.0 and -2.0 pass, 2.1 fails.
        if (!std::isfinite(v[i]) || std::abs(v[i]) > 2.0) {
            return Error{context + "." + member + " is outside the figure's space"};
        }
    }
    return v;
}

// Looks the member's text up in a table of names. The match is exact, so "Box" is not "box", and
// an unknown word is an error rather than a default.
template <typename Enum, std::size_t N>
Result<Enum> readChoice(const Json& record, const char* member,
                        const std::array<std::pair<const char*, Enum>, N>& choices,
                        const std::string& context) {
    auto text = stringMember(record, member, context);
    if (!text.ok()) return text.error();
    for (const auto& [name, value] : choices) {
        if (text.value() == name) return value;
    }
    return Error{context + "." + member + " has the unknown value \"" + text.value() + "\""};
}

// The array lengths in these tables must equal their number of entries: a spare slot would hold a
// null name, which readChoice would then compare with the text. Raise the length when adding an
// entry.
constexpr std::array<std::pair<const char*, ShapeKind>, 4> kShapeNames{{{"box", ShapeKind::Box},
                                                                        {"ellipsoid", ShapeKind::Ellipsoid},
                                                                        {"cylinder", ShapeKind::Cylinder},
                                                                        {"cone", ShapeKind::Cone}}};
constexpr std::array<std::pair<const char*, Axis>, 3> kAxisNames{
    {{"x", Axis::X}, {"y", Axis::Y}, {"z", Axis::Z}}};
// This table is read both ways: readChoice turns a prop's "part" into the enum, and partName turns
// the enum back into the name used in animation paths. Renaming an entry changes both.
constexpr std::array<std::pair<const char*, Part>, 6> kPartNames{{{"Body", Part::Body},
                                                                  {"Head", Part::Head},
                                                                  {"ArmL", Part::ArmL},
                                                                  {"ArmR", Part::ArmR},
                                                                  {"LegL", Part::LegL},
                                                                  {"LegR", Part::LegR}}};
constexpr std::array<std::pair<const char*, HairStyle>, 4> kHairNames{{{"none", HairStyle::None},
                                                                       {"short", HairStyle::Short},
                                                                       {"long", HairStyle::Long},
                                                                       {"bun", HairStyle::Bun}}};
constexpr std::array<std::pair<const char*, AnimationStyle>, 6> kAnimationNames{
    {{"wave", AnimationStyle::Wave},
     {"hop", AnimationStyle::Hop},
     {"nod", AnimationStyle::Nod},
     {"sway", AnimationStyle::Sway},
     {"float", AnimationStyle::Float},
     {"spin", AnimationStyle::Spin}}};

// The order sets the precedence: a literal #rrggbb first, then the character's own colours, then
// the shared ones. An own colour therefore hides a shared one of the same name, and a prop can ask
// for "shirt" to follow its wearer's shirt.
Result<Rgb> resolveColour(const std::string& name, const ColourTable& own, const ColourTable& shared,
                          const std::string& context) {
    if (const auto direct = parseHexColour(name)) return *direct;
    if (const auto it = own.find(name); it != own.end()) return it->second;
    if (const auto it = shared.find(name); it != shared.end()) return it->second;
    return Error{context + " names the unknown colour \"" + name + "\""};
}

Result<Shape> readProp(const Json& record, const ColourTable& own, const ColourTable& shared,
                       const std::string& context) {
    Shape shape;
    auto kind = readChoice(record, "shape", kShapeNames, context);
    if (!kind.ok()) return kind.error();
    shape.kind = kind.value();
    auto part = readChoice(record, "part", kPartNames, context);
    if (!part.ok()) return part.error();
    shape.part = part.value();
    auto centre = readVec3(record, "at", context);
    if (!centre.ok()) return centre.error();
    shape.centre = centre.value();
    auto size = readVec3(record, "size", context);
    if (!size.ok()) return size.error();
    shape.size = size.value();
    // Together with the limit in readVec3 this keeps each extent above 0 and at most 2.
    for (double extent : shape.size) {
        if (extent <= 0) return Error{context + ".size must be positive"};
    }
    // An absent axis, roll or fitted keeps the default from Shape (Y, 0 and false), but one that
    // is present with a wrong value is an error.
    if (record.contains("axis")) {
        auto axis = readChoice(record, "axis", kAxisNames, context);
        if (!axis.ok()) return axis.error();
        shape.axis = axis.value();
    }
    if (record.contains("roll")) {
        if (!record["roll"].is_number()) return Error{context + ".roll is not a number"};
        shape.rollDegrees = record["roll"].get<double>();
    }
    if (record.contains("fitted")) {
        if (!record["fitted"].is_boolean()) return Error{context + ".fitted is not true or false"};
        shape.fitted = record["fitted"].get<bool>();
    }
    auto colourName = stringMember(record, "colour", context);
    if (!colourName.ok()) return colourName.error();
    auto colour = resolveColour(colourName.value(), own, shared, context);
    if (!colour.ok()) return colour.error();
    shape.colour = colour.value();
    return shape;
}

// The key becomes part of file names, so only the letters a to z pass: digits, spaces, dots,
// slashes and capitals are refused.
bool isFileSafeKey(const std::string& key) {
    if (key.empty() || key.size() > 19) return false;
    for (char c : key) {
        if (c < 'a' || c > 'z') return false;
    }
    return true;
}

Result<CharacterDefinition> readCharacter(const Json& record, int index, const ColourTable& shared) {
    const std::string context = "character " + std::to_string(index);
    CharacterDefinition character;
    character.index = index;
    auto key = stringMember(record, "key", context);
    auto name = stringMember(record, "name", context);
    if (!key.ok()) return key.error();
    if (!name.ok()) return name.error();
    character.key = key.value();
    character.name = name.value();
    if (!isFileSafeKey(character.key)) {
        return Error{context + " key \"" + character.key + "\" must be 1 to 19 lower-case letters"};
    }
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the 19.
    if (character.name.empty() || character.name.size() >= 20) {
        return Error{context + " name must have 1 to 19 characters"};
    }
    auto hair = readChoice(record, "hair", kHairNames, context);
    auto animation = readChoice(record, "animation", kAnimationNames, context);
    if (!hair.ok()) return hair.error();
    if (!animation.ok()) return animation.error();
    character.hair = hair.value();
    character.animation = animation.value();

    // Missing "colours" reads as an empty table, which then fails below at the first required
    // slot.
    auto own = readColourTable(record.value("colours", Json::object()), context + ".colours");
    if (!own.ok()) return own.error();
    // "hair" here is the colour; the member of the same name directly in the record is the style.
    // Names beyond these five are allowed and serve the props.
    const std::pair<const char*, Rgb*> required[] = {{"skin", &character.skin},
                                                     {"hair", &character.hairColour},
                                                     {"shirt", &character.shirt},
                                                     {"trousers", &character.trousers},
                                                     {"shoes", &character.shoes}};
    for (const auto& [slot, target] : required) {
        const auto it = own.value().find(slot);
        if (it == own.value().end()) {
            return Error{context + ".colours needs \"" + slot + "\""};
        }
        *target = it->second;
    }
    // Props are optional: without the member the character simply has none.
    const Json props = record.value("props", Json::array());
    if (!props.is_array() || props.size() > 32) {
        return Error{context + ".props must be a list of at most 32 shapes"};
    }
    for (std::size_t p = 0; p < props.size(); ++p) {
        auto shape = readProp(props[p], own.value(), shared, context + ".props[" + std::to_string(p) + "]");
        if (!shape.ok()) return shape.error();
        character.props.push_back(shape.value());
    }
    return character;
}

}  // namespace

// The index is padded to two digits, so names sort in catalogue order: index 3 gives "03_". It
// counts from 0, while the card prints index + 1.
std::string CharacterDefinition::fileStem() const {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d_", index);
    return prefix + key;
}

// Returns a string literal, so the pointer stays valid for the whole run. The table covers all six
// parts; the last return serves values outside the enum.
const char* partName(Part part) {
    for (const auto& [name, value] : kPartNames) {
        if (value == part) return name;
    }
    return "Body";
}

Result<std::vector<CharacterDefinition>> loadCharacterCatalog(const std::filesystem::path& path) {
    auto document = readJsonFile(path);
    if (!document.ok()) return document.error();
    const Json& root = document.value();
    auto shared = readColourTable(root.value("shared_colours", Json::object()), "shared_colours");
    if (!shared.ok()) return Error{path.string() + ": " + shared.error().message};
    // A missing list reads as empty and so fails the count check.
    const Json list = root.value("characters", Json::array());
    if (!list.is_array() || list.size() != kCharacterCount) {
        return Error{path.string() + ": \"characters\" must list exactly " + std::to_string(kCharacterCount) +
                     " characters"};
    }
    std::vector<CharacterDefinition> characters;
    // The position in the list becomes the character's index, and with it the file stem and the
    // card's number, so reordering the source renames the output.
    for (int i = 0; i < kCharacterCount; ++i) {
        auto character = readCharacter(list[static_cast<std::size_t>(i)], i, shared.value());
        if (!character.ok()) return Error{path.string() + ": " + character.error().message};
        // The index already keeps the file stems apart; this check makes the key alone enough to
        // identify a character.
        for (const auto& earlier : characters) {
            if (earlier.key == character.value().key) {
                return Error{path.string() + ": key \"" + earlier.key + "\" is used twice"};
            }
        }
        characters.push_back(std::move(character).value());
    }
    return characters;
}

}  // namespace brindle::content
