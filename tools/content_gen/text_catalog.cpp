/*
 * Loads the interface keys and the language names, then for each language its character texts and
 * its interface texts. The keys must come first, because each language's ui.json is checked
 * against them. Character entries must follow the given definitions one for one, so an index means
 * the same character in every language and in the clip lists built from these texts. The first
 * failure ends the whole load.
 */
#include "content_gen/text_catalog.hpp"

#include <algorithm>
#include <set>

#include "content_gen/json_io.hpp"

namespace brindle::content {

namespace {

// These limits count UTF-8 bytes: 120 bytes hold 120 ASCII letters but only 40 kana, which take
// three bytes each.
constexpr std::size_t kMaxNameBytes = 120;
constexpr std::size_t kMaxDescriptionBytes = 1000;
constexpr std::size_t kMaxUiBytes = 400;

// Decodes UTF-8 into code points; invalid sequences yield U+FFFD (the JSON parser has already
// rejected malformed text, so this only meets valid input).
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: 110 (6) means two bytes, 1110 (14) three,
        // 11110 (30) four. A continuation byte in lead position matches none and gives 0.
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        // The length test also keeps the loop below from reading past the end. Skipping a single
        // byte lets decoding resume at the next lead byte.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, for instance 0x0f for length 3, and
        // each further byte adds six bits. E6 97 A5 goes 0x6, 0x197, 0x65e5.
        char32_t cp = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Entries may be plain strings or objects with a "key" member, and the result keeps the file's
// order. An empty list or a repeated name is an error.
Result<std::vector<std::string>> readNameList(const std::filesystem::path& path, const char* member) {
    auto document = readJsonFile(path);
    if (!document.ok()) return document.error();
    const Json list = document.value().value(member, Json::array());
    std::vector<std::string> names;
    for (const auto& entry : list) {
        // An object without "key" yields null, which the string test below refuses. The const
        // reference keeps the temporary result alive until the end of the loop body.
        const Json& name = entry.is_object() ? entry.value("key", Json()) : entry;
        if (!name.is_string() || name.get<std::string>().empty()) {
            return Error{path.string() + ": every entry of \"" + member + "\" needs a name"};
        }
        names.push_back(name.get<std::string>());
    }
    if (names.empty()) return Error{path.string() + ": \"" + member + "\" is empty"};
    // The set drops repeats, so a smaller size means that some name occurs twice.
    if (std::set<std::string>(names.begin(), names.end()).size() != names.size()) {
        return Error{path.string() + ": \"" + member + "\" names an entry twice"};
    }
    return names;
}

// Adds a length check to stringMember; a text of exactly maxBytes still passes. The error names
// the member after the context, as in "...characters[3].name".
Result<std::string> boundedText(const Json& record, const char* member, std::size_t maxBytes,
                                const std::string& context) {
    auto text = stringMember(record, member, context);
    if (!text.ok()) return text;
    if (text.value().empty() || text.value().size() > maxBytes) {
        return Error{context + "." + member + " must have 1 to " + std::to_string(maxBytes) + " bytes"};
    }
    return text;
}

// Needs `characters` in catalogue order and the complete `uiKeys`. Texts are gathered in a local
// object, so a failure hands nothing half-filled to the caller.
Result<LanguageTexts> loadLanguage(const std::filesystem::path& folder, const std::string& language,
                                   const std::vector<std::string>& uiKeys,
                                   const std::vector<CharacterDefinition>& characters) {
    LanguageTexts texts;
    texts.language = language;
    const auto characterFile = folder / language / "characters.json";
    auto document = readJsonFile(characterFile);
    if (!document.ok()) return document.error();
    const Json& root = document.value();
    auto voice = stringMember(root, "voice", characterFile.string());
    if (!voice.ok()) return voice.error();
    texts.voice = voice.value();
    texts.narrated = root.value("narrated", false);
    // Only the exact value "rtl" switches the direction; a missing member means left to right.
    texts.rightToLeft = root.value("direction", std::string("ltr")) == "rtl";
    const Json list = root.value("characters", Json::array());
    // Equal sizes are what make characters[i] in the loop below a valid access.
    if (list.size() != characters.size()) {
        return Error{characterFile.string() + ": needs exactly " + std::to_string(characters.size()) +
                     " characters, has " + std::to_string(list.size())};
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string context = characterFile.string() + ": characters[" + std::to_string(i) + "]";
        auto key = stringMember(list[i], "key", context);
        if (!key.ok()) return key.error();
        // Keys are compared place by place, so two swapped entries are an error even though both
        // keys exist.
        if (key.value() != characters[i].key) {
            return Error{context + " is \"" + key.value() + "\" but character " + std::to_string(i) +
                         " is \"" + characters[i].key + "\""};
        }
        auto name = boundedText(list[i], "name", kMaxNameBytes, context);
        auto description = boundedText(list[i], "description", kMaxDescriptionBytes, context);
        if (!name.ok()) return name.error();
        if (!description.ok()) return description.error();
        // The last field is the spoken name. It starts as the display name and is replaced only
        // when the entry has "spoken_name".
        CharacterText entry{key.value(), name.value(), description.value(), name.value()};
        if (list[i].contains("spoken_name")) {
            auto spoken = boundedText(list[i], "spoken_name", kMaxNameBytes, context);
            if (!spoken.ok()) return spoken.error();
            entry.spokenName = spoken.value();
        }
        // Checked after the replacement, so the test meets the text that will be spoken. A
        // Japanese name in kanji therefore passes if a kana spelling is given beside it.
        if (Status<> spoken = checkSpeechText(language, entry.spokenName); !spoken) {
            return Error{context + " spoken name: " + spoken.error().message};
        }
        // Descriptions are synthesised only for narrated languages; elsewhere they are just
        // displayed and may hold kanji or Hebrew letters.
        if (texts.narrated) {
            if (Status<> spoken = checkSpeechText(language, entry.description); !spoken) {
                return Error{context + " description: " + spoken.error().message};
            }
        }
        texts.characters.push_back(std::move(entry));
    }

    const auto uiFile = folder / language / "ui.json";
    auto uiDocument = readJsonFile(uiFile);
    if (!uiDocument.ok()) return uiDocument.error();
    const Json ui = uiDocument.value().value("ui", Json::object());
    if (!ui.is_object()) return Error{uiFile.string() + ": \"ui\" must be an object"};
    // This loop refuses keys that are not in the list and the next one requires those that are, so
    // together they demand exactly the listed keys. A mistyped key is reported here under its
    // wrong spelling, before it would show up as missing.
    for (const auto& [key, value] : ui.items()) {
        if (std::find(uiKeys.begin(), uiKeys.end(), key) == uiKeys.end()) {
            return Error{uiFile.string() + ": \"" + key + "\" is not a key of ui_keys.json"};
        }
    }
    // Walking uiKeys rather than the file gives texts.ui the same order in every language.
    for (const auto& key : uiKeys) {
        auto value = boundedText(ui, key.c_str(), kMaxUiBytes, uiFile.string() + ": ui");
        if (!value.ok()) return value.error();
        texts.ui.emplace_back(key, value.value());
    }
    return texts;
}

}  // namespace

// Languages other than these two always pass, since both tests compare the exact language name.
// U+65E5 lies in the kanji range and is refused, while the hiragana U+3042 lies below it. Hebrew
// given as phonemes in Latin letters passes because just the letters alef to tav are tested. One
// offending character is enough to fail the text.
Status<> checkSpeechText(const std::string& language, const std::string& text) {
    for (char32_t cp : codePoints(text)) {
        if (language == "japanese" && cp >= 0x4e00 && cp <= 0x9fff) {
            return Error{"contains kanji, which the synthesiser misreads; write it in kana"};
        }
        if (language == "hebrew" && cp >= 0x05d0 && cp <= 0x05ea) {
            return Error{
                "contains Hebrew letters, which the synthesiser reads as bare consonants; give phonemes "
                "[[...]]"};
        }
    }
    return {};
}

// Languages keep the order of languages.json, and each name there is also the name of the folder
// its files are read from.
Result<TextCatalog> loadTextCatalog(const std::filesystem::path& textsFolder,
                                    const std::vector<CharacterDefinition>& characters) {
    TextCatalog catalog;
    auto keys = readNameList(textsFolder / "ui_keys.json", "keys");
    if (!keys.ok()) return keys.error();
    catalog.uiKeys = keys.value();
    auto languages = readNameList(textsFolder / "languages.json", "languages");
    if (!languages.ok()) return languages.error();
    for (const auto& language : languages.value()) {
        auto texts = loadLanguage(textsFolder, language, catalog.uiKeys, characters);
        if (!texts.ok()) return texts.error();
        catalog.languages.push_back(std::move(texts).value());
    }
    return catalog;
}

}  // namespace brindle::content
