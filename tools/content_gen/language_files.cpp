/*
 * Writes a language's two JSON files, reads such files back and checks the result. Writer and
 * checker build their paths from the same folder constant and name functions, so they agree on
 * where a pair lives. The reader is strict about containers but turns absent or non-text members
 * into empty strings, which leaves it to the checker to reject missing text. Writing and checking
 * both stop at the first failure.
 */
#include "content_gen/language_files.hpp"

#include <algorithm>

#include "content_gen/json_io.hpp"

namespace brindle::content {

std::string descriptionFileName(const std::string& language) {
    return "brindle_" + language + "_desc.json";
}
std::string interfaceFileName(const std::string& language) {
    return "brindle_" + language + "_ui.json";
}

Status<> writeLanguageFiles(const LanguageTexts& texts, const std::filesystem::path& streamingAssets) {
    const auto folder = streamingAssets / kInfoDataFolder;
    // Starting from an empty array rather than null makes a language without characters still
    // write "data" as [].
    Json lists = Json::array();
    for (const auto& character : texts.characters) {
        lists.push_back(
            Json{{"item_name", character.key},
                 {"items", Json::array({Json{{"key", "name"}, {"value", character.name}},
                                        Json{{"key", "description"}, {"value", character.description}}})}});
    }
    // The interface file is attempted only once this one is written, so a failure there leaves the
    // new description file in place.
    if (Status<> s =
            writeJsonFile(folder / descriptionFileName(texts.language), Json{{"data", std::move(lists)}});
        !s.ok()) {
        return s;
    }
    Json items = Json::array();
    for (const auto& [key, value] : texts.ui) items.push_back(Json{{"key", key}, {"value", value}});
    return writeJsonFile(
        folder / interfaceFileName(texts.language),
        Json{{"data", Json::array({Json{{"item_name", "ui"}, {"items", std::move(items)}}})}});
}

Result<std::vector<ItemList>> readItemListFile(const std::filesystem::path& path) {
    auto document = readJsonFile(path);
    if (!document.ok()) return document.error();
    const Json& root = document.value();
    if (!root.is_object()) return Error{path.string() + ": not a JSON object"};
    std::vector<ItemList> lists;
    // With no "data" member the default applies and {} reads as zero lists; an explicit null is
    // returned as it stands and fails the array test.
    const Json data = root.value("data", Json::array());
    if (!data.is_array()) return Error{path.string() + ": \"data\" is not a list"};
    for (const auto& list : data) {
        if (!list.is_object()) return Error{path.string() + ": an entry of \"data\" is not an object"};
        ItemList parsed;
        // Fetched as Json because asking value() for a string would throw on another type; here an
        // "item_name" of 5 becomes an empty name.
        const Json name = list.value("item_name", Json(""));
        parsed.itemName = name.is_string() ? name.get<std::string>() : std::string();
        const Json items = list.value("items", Json::array());
        if (!items.is_array()) return Error{path.string() + ": \"items\" is not a list"};
        for (const auto& item : items) {
            if (!item.is_object()) return Error{path.string() + ": an item is not an object"};
            const Json key = item.value("key", Json("")), value = item.value("value", Json(""));
            parsed.items.emplace_back(key.is_string() ? key.get<std::string>() : "",
                                      value.is_string() ? value.get<std::string>() : "");
        }
        lists.push_back(std::move(parsed));
    }
    return lists;
}

Status<> checkLanguageFiles(const std::filesystem::path& streamingAssets, const std::string& language,
                            const std::vector<std::string>& uiKeys, std::size_t characterCount) {
    const auto folder = streamingAssets / kInfoDataFolder;
    const auto descPath = folder / descriptionFileName(language);
    auto desc = readItemListFile(descPath);
    if (!desc.ok()) return desc.status();
    // This also keeps the indexing below in range. With a count of 26, 25 lists fail and 27 pass,
    // the extra one unchecked.
    if (desc.value().size() < characterCount) {
        return Error{descPath.string() + ": " + std::to_string(desc.value().size()) + " lists, need " +
                     std::to_string(characterCount)};
    }
    for (std::size_t i = 0; i < characterCount; ++i) {
        const auto& items = desc.value()[i].items;
        // Entries are judged by position, not by key, so the writer's order of name then
        // description matters. The size test guards both index accesses.
        if (items.size() < 2 || items[0].second.empty() || items[1].second.empty()) {
            return Error{descPath.string() + ": list " + std::to_string(i) +
                         " needs a name and a description"};
        }
    }
    const auto uiPath = folder / interfaceFileName(language);
    auto ui = readItemListFile(uiPath);
    if (!ui.ok()) return ui.status();
    const auto list = std::find_if(ui.value().begin(), ui.value().end(),
                                   [](const ItemList& l) { return l.itemName == "ui"; });
    if (list == ui.value().end()) return Error{uiPath.string() + ": no list named \"ui\""};
    for (const auto& key : uiKeys) {
        // A repeated key passes if at least one of its entries has text.
        const bool present = std::any_of(list->items.begin(), list->items.end(), [&](const auto& item) {
            return item.first == key && !item.second.empty();
        });
        if (!present) return Error{uiPath.string() + ": no text for \"" + key + "\""};
    }
    return {};
}

}  // namespace brindle::content
