// Building blocks for the generated scenes' translated interface parts, on top of scene_json.hpp:
// labels with a text key (they carry ReplaceUI), buttons with such a label, lookups of objects by
// path, and the English interface texts by key. Each throws Failure naming what is missing.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scene_json.hpp"

namespace brindle::scene_gen::parts {

using scene_gen::call;
using scene_gen::component;
using scene_gen::inactive;
using scene_gen::Json;
using scene_gen::JsonList;
using scene_gen::readJson;
using scene_gen::widget;

[[noreturn]] void fail(const std::string& what);

Json text(const std::string& value, int size);
// A label showing `english` until its ReplaceUI reads the text of `key` in the current language.
Json keyedLabel(std::string name, const std::string& key, const std::string& english, Json anchorMin,
                Json anchorMax, int size);
// A button with a keyed label.
Json keyedButton(const char* name, const std::string& key, const std::string& english, Json anchorMin,
                 Json anchorMax, Json onClick);

// The English interface texts by key: the labels' texts before the first load, and the check
// that every key the scene uses exists.
class InterfaceTexts {
  public:
    explicit InterfaceTexts(const std::filesystem::path& file);
    const std::string& operator[](const std::string& key) const;

  private:
    std::map<std::string, std::string> texts_;
};

// The languages of the content index, in its order; "english" must be one of them.
std::vector<std::string> contentLanguages(const Json& contentIndex);

// Where a scene's language manager sits: its object, its class and the class on its buttons.
struct LanguageManagerSite {
    std::string object;
    std::string managerClass;
    std::string buttonClass;
};
// Canvas/LanguagePopup: title, Buttons (one per language, named by the language, with the site's
// button class and one face child showing `labels[language]`; the marker "english" starts on the
// English button), Apply and Close bound to the site's manager. Inactive.
Json languagePopup(const std::vector<std::string>& languages, const Json& labels, const InterfaceTexts& ui,
                   const LanguageManagerSite& site);
// Canvas/Loading: the overlay with its text and the download progress label. Inactive.
Json loadingOverlay(const InterfaceTexts& ui);
// The manager component of class `managerClass` with the fields both scenes' managers share:
// popup, overlay, buttons, marker, the canvas and the progress label.
Json languageManager(const char* managerClass, const std::vector<std::string>& languages);

// A node of a model file (its mesh, transform and children) as scene objects, every mesh drawn
// with `material`; `where` names the model in errors.
Json modelNode(const Json& node, const Json& material, const std::string& where);

// The object at a path from the top level ("Canvas/ARPanel").
Json& objectAt(Json& objects, const std::string& path);
void addChild(Json& parent, Json child);
void addComponent(Json& object, Json c);
// Makes the existing label at `path` (an object with a Text) an interface label: its text becomes
// the English text of `key`, and ReplaceUI reads it in the current language.
void keyLabel(Json& objects, const std::string& path, const std::string& key, const InterfaceTexts& ui);

}  // namespace brindle::scene_gen::parts
