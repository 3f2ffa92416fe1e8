// The pieces every generated scene is made of, as scene-file JSON: objects, components, interface
// widgets, button bindings, and strict reads of the generator's inputs. Inputs that are missing
// or malformed throw Failure, which a scene builder turns into its Result's error.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace brindle::scene_gen {

using Json = nlohmann::json;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Lists are std::vector<Json>, not Json: a one-element braced list given to a Json parameter
// is an array under one compiler and a copy of the element under another.
using JsonList = std::vector<Json>;

const Json& member(const Json& object, const char* name, const std::string& where);
std::string stringMember(const Json& object, const char* name, const std::string& where);
Json readJson(const std::filesystem::path& path);

// A display name as an object name: '/' separates object paths, so it becomes '_'.
std::string objectName(std::string name);

Json object(std::string name, JsonList components = {}, JsonList children = {});
Json component(const char* type, Json fields = Json::object());
Json inactive(Json o);

// An interface picture of one colour (the scenes ship no sprites for their panels).
Json image(Json colour);
// An interface object: a rect anchored inside its parent, with more components after it.
Json widget(std::string name, Json anchorMin, Json anchorMax, JsonList components = {},
            JsonList children = {});
// A centred label that shrinks to fit its rectangle, down to kLabelMinimumSize.
Json label(std::string name, std::string text, Json anchorMin, Json anchorMax, int size);
inline constexpr int kLabelMinimumSize = 12;
// The fields every generated label sets: its text, size, centring and best fit.
Json labelFields(std::string text, int size);
// The picture of every button: opaque and dark enough for white labels on any background.
Json buttonImage();
// A persistent call: a method of a component on the object at `target`.
Json call(std::string target, std::string componentType, std::string method, Json arg = nullptr);
Json button(std::string name, std::string text, Json anchorMin, Json anchorMax, JsonList onClick);
// A picture button: `button` (made by button()) shows the picture file `sprite` above its label,
// which moves to a strip along its bottom.
Json pictureButton(Json button, std::string sprite);

// A camera object under a rig of the same role; the AR rig's camera is tagged "MainCamera" and
// carries the camera image renderer. Other rigs start inactive.
Json rig(const char* name, const Json& camera, bool ar);

}  // namespace brindle::scene_gen
