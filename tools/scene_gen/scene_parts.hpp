// Building blocks for the generated scenes' interface parts, on the scene file's JSON: objects,
// components, interface widgets and labels (a label with a text key carries ReplaceUI), button
// bindings, lookups of objects by path, and the English interface texts by key. Each throws
// std::runtime_error naming what is missing.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace brindle::scene_gen::parts {

using Json = nlohmann::json;
using JsonList = std::vector<Json>;

[[noreturn]] void fail(const std::string& what);
Json readJson(const std::filesystem::path& path);

Json component(const char* type, Json fields = Json::object());
// An interface object: a rect anchored inside its parent, with more components after it.
Json widget(std::string name, Json anchorMin, Json anchorMax, JsonList components = {},
            JsonList children = {});
Json text(const std::string& value, int size);
// A label showing `english` until its ReplaceUI reads the text of `key` in the current language.
Json keyedLabel(std::string name, const std::string& key, const std::string& english, Json anchorMin,
                Json anchorMax, int size);
Json call(const std::string& target, const char* type, const char* method, Json arg = nullptr);
Json inactive(Json o);
// A button with a keyed label.
Json keyedButton(const char* name, const std::string& key, const std::string& english, Json anchorMin,
                 Json anchorMax, Json onClick);

// The object at a path from the top level ("Canvas/ARPanel").
Json& objectAt(Json& objects, const std::string& path);
void addChild(Json& parent, Json child);
void addComponent(Json& object, Json c);

// The English interface texts by key: the labels' texts before the first load, and the check
// that every key the scene uses exists.
class InterfaceTexts {
  public:
    explicit InterfaceTexts(const std::filesystem::path& file);
    const std::string& operator[](const std::string& key) const;

  private:
    std::map<std::string, std::string> texts_;
};

}  // namespace brindle::scene_gen::parts
