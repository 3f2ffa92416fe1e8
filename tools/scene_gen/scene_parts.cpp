#include "scene_parts.hpp"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace brindle::scene_gen::parts {

namespace {

Json* childNamed(Json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (Json& child : parent["children"])
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

}  // namespace

void fail(const std::string& what) {
    throw Failure(what);
}

Json text(const std::string& value, int size) {
    return component("Text", {{"text", value}, {"fontSize", size}, {"alignment", "MiddleCenter"}});
}

Json keyedLabel(std::string name, const std::string& key, const std::string& english, Json anchorMin,
                Json anchorMax, int size) {
    return widget(std::move(name), std::move(anchorMin), std::move(anchorMax),
                  {text(english, size), component("ReplaceUI", {{"key", key}})});
}

Json keyedButton(const char* name, const std::string& key, const std::string& english, Json anchorMin,
                 Json anchorMax, Json onClick) {
    return widget(name, std::move(anchorMin), std::move(anchorMax),
                  {image({0.55, 0.8, 0.95, 0.9}), component("Button", {{"onClick", std::move(onClick)}})},
                  {keyedLabel("Label", key, english, {0, 0}, {1, 1}, 18)});
}

Json& objectAt(Json& objects, const std::string& path) {
    Json* at = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!at) {
            for (Json& o : objects)
                if (o.value("name", "") == name) at = &o;
        } else {
            at = childNamed(*at, name);
        }
        if (!at) fail("the scene has no object " + path);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return *at;
}

void addChild(Json& parent, Json child) {
    if (!parent.contains("children")) parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
}

void addComponent(Json& object, Json c) {
    if (!object.contains("components")) object["components"] = Json::array();
    object["components"].push_back(std::move(c));
}

InterfaceTexts::InterfaceTexts(const std::filesystem::path& file) {
    const Json document = readJson(file);
    for (const Json& list : document.at("data"))
        if (list.value("item_name", "") == "ui")
            for (const Json& item : list.at("items")) texts_.emplace(item.at("key"), item.at("value"));
}

const std::string& InterfaceTexts::operator[](const std::string& key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) fail("the interface texts have no key \"" + key + "\"");
    return it->second;
}

}  // namespace brindle::scene_gen::parts
