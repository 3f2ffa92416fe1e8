// The per-language files the application reads from StreamingAssets/Resources/InfoData/:
//   "brindle_" + language + "_desc.json": {"data": [one list per character, in character order:
//       {"item_name": key, "items": [{"key": "name", "value": display name},
//                                    {"key": "description", "value": written description}]}]}
//   "brindle_" + language + "_ui.json":   {"data": [{"item_name": "ui", "items":
//       [{"key": text key, "value": label text}, ...]}]}
// Right-to-left texts are stored in logical order, unshaped. The reader below parses a file back
// the way the application does, for the generator's own check and the tests.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "content_gen/text_catalog.hpp"

namespace brindle::content {

inline constexpr const char* kInfoDataFolder = "Resources/InfoData";

std::string descriptionFileName(const std::string& language);  // "brindle_english_desc.json"
std::string interfaceFileName(const std::string& language);    // "brindle_english_ui.json"

Status<> writeLanguageFiles(const LanguageTexts& texts, const std::filesystem::path& streamingAssets);

struct ItemList {
    std::string itemName;
    std::vector<std::pair<std::string, std::string>> items;  // key, value
};

// Reads {"data": [{"item_name", "items": [{"key", "value"}]}]}; absent members read as empty.
Result<std::vector<ItemList>> readItemListFile(const std::filesystem::path& path);

// The generator's acceptance of a written pair: 26 lists of at least two entries with text, and a
// "ui" list holding every key.
Status<> checkLanguageFiles(const std::filesystem::path& streamingAssets, const std::string& language,
                            const std::vector<std::string>& uiKeys, std::size_t characterCount);

}  // namespace brindle::content
