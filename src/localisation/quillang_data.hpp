// The language files' records: every language has a description file ("brindle_<language>
// _desc.json": per character, a list whose first entry is the name and second the description)
// and an interface-text file ("brindle_<language>_ui.json": the list "ui" of key/value texts),
// both in the content folder "Resources/InfoData/", both of one shape:
//
//   {"data": [{"item_name": "ui", "items": [{"key": "play", "value": "Play"}, ...]}, ...]}
//
// parseQuillangDataJSON() reads that shape defensively: the files are content, but a member of
// the wrong type or missing reads as empty (a list without a name never matches a lookup), and
// other members are ignored. Lookups compare exactly (ordinal, case-sensitive, no trimming) and
// the first match in file order wins. Nothing is cached: each read parses the file anew.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace brindle {

struct QuillangItemData {
    std::optional<std::string> key;
    std::string value;
};

struct QuillangItemList {
    std::optional<std::string> item_name;
    std::vector<QuillangItemData> items;

    // The value of the first entry with this key.
    std::optional<std::string> GetValue(std::string_view key) const;
    // The key of every entry, in order ("" for an entry without one).
    std::vector<std::string> GetKeyList() const;
};

struct QuillangDataJSON {
    std::vector<QuillangItemList> data;

    // The name of every list, in order ("" for a list without one).
    std::vector<std::string> GetItemList() const;
    // The first list with this name.
    const QuillangItemList* GetItem(std::string_view key) const;
};

// An error when the text is not JSON or its top level is not an object.
Result<QuillangDataJSON> parseQuillangDataJSON(std::string_view text);

std::string descriptionFileName(std::string_view language);    // "brindle_" + language + "_desc.json"
std::string interfaceTextFileName(std::string_view language);  // "brindle_" + language + "_ui.json"

}  // namespace brindle
