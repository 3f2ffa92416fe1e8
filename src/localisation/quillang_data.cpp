/*
 * Turns the text of a language file into plain records and looks texts up in them.
 * parseQuillangDataJSON() checks the text and its top level, then readList() builds each list
 * through the two member helpers, which treat a missing member and one of the wrong type alike.
 * The JSON tree is dropped on return; the records own copies of their strings.
 */
#include "localisation/quillang_data.hpp"

#include <nlohmann/json.hpp>

#include "base/json/json_parse.hpp"

namespace brindle {

namespace {

using Json = nlohmann::json;

std::optional<std::string> optionalString(const Json& object, const char* member) {
    auto it = object.find(member);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The pointer leads into `object`, so it holds only as long as the parsed document does.
const Json* arrayMember(const Json& object, const char* member) {
    auto it = object.find(member);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

QuillangItemList readList(const Json& object) {
    QuillangItemList list;
    list.item_name = optionalString(object, "item_name");
    if (const Json* items = arrayMember(object, "items")) {
        for (const Json& entry : *items) {
            if (!entry.is_object()) {
                // An entry that is no object still takes a place, because TemporaryLanguageLoader
                // reads entries by position: the second must stay the second.
                list.items.push_back({});
                continue;
            }
            list.items.push_back({optionalString(entry, "key"), optionalString(entry, "value").value_or("")});
        }
    }
    return list;
}

}  // namespace

std::optional<std::string> QuillangItemList::GetValue(std::string_view key) const {
    // An entry without a key is passed over, even when the key asked for is empty.
    for (const auto& item : items)
        if (item.key && *item.key == key) return item.value;
    return std::nullopt;
}

std::vector<std::string> QuillangItemList::GetKeyList() const {
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const auto& item : items) keys.push_back(item.key.value_or(""));
    return keys;
}

std::vector<std::string> QuillangDataJSON::GetItemList() const {
    std::vector<std::string> names;
    names.reserve(data.size());
    for (const auto& list : data) names.push_back(list.item_name.value_or(""));
    return names;
}

const QuillangItemList* QuillangDataJSON::GetItem(std::string_view key) const {
    // The result points into `data` and is valid only while this object lives and its lists are
    // not changed.
    for (const auto& list : data)
        if (list.item_name && *list.item_name == key) return &list;
    return nullptr;
}

Result<QuillangDataJSON> parseQuillangDataJSON(std::string_view text) {
    // A language's item lists: megabytes at most, a few levels deep.
    Result<Json> parsed = parseJson<Json>(text, {.maxBytes = size_t{16} << 20, .maxDepth = 32}, "the text");
    if (!parsed) return Error{"not valid JSON: " + parsed.error().message};
    const Json& document = parsed.value();
    if (!document.is_object()) return Error{"the top level is not an object"};
    QuillangDataJSON result;
    // Without a "data" array the call still succeeds, with no lists.
    if (const Json* lists = arrayMember(document, "data")) {
        for (const Json& list : *lists)
            result.data.push_back(list.is_object() ? readList(list) : QuillangItemList{});
    }
    return result;
}

std::string descriptionFileName(std::string_view language) {
    return "brindle_" + std::string(language) + "_desc.json";
}

std::string interfaceTextFileName(std::string_view language) {
    return "brindle_" + std::string(language) + "_ui.json";
}

}  // namespace brindle
