// The texts of every language, read from content/texts/: languages.json (the language names),
// ui_keys.json (every interface text key), and per language <name>/characters.json (display
// name, written description and, where speech needs another spelling, the spoken name) and
// <name>/ui.json (a value for every key). Validation happens here, so a typo in a source stops
// the build with the file and entry named.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "content_gen/character_catalog.hpp"

namespace brindle::content {

struct CharacterText {
    std::string key;
    std::string name;
    std::string description;
    std::string spokenName;  // what the speech synthesiser reads; the name itself unless given
};

struct LanguageTexts {
    std::string language;   // "english", "english_uk", ...
    std::string voice;      // espeak-ng voice name
    bool narrated = false;  // whether descriptions get narration clips
    bool rightToLeft = false;
    std::vector<CharacterText> characters;                // in character order
    std::vector<std::pair<std::string, std::string>> ui;  // in ui_keys.json order
};

struct TextCatalog {
    std::vector<std::string> uiKeys;
    std::vector<LanguageTexts> languages;
};

Result<TextCatalog> loadTextCatalog(const std::filesystem::path& textsFolder,
                                    const std::vector<CharacterDefinition>& characters);

// Success, or why the synthesiser would read `text` badly in `language`: Japanese is read from
// kana only, and unpointed Hebrew letters are read as bare consonants.
Status<> checkSpeechText(const std::string& language, const std::string& text);

}  // namespace brindle::content
