#include "content_gen/text_catalog.hpp"

#include <algorithm>
#include <set>

#include "content_gen/json_io.hpp"

namespace brindle::content {

namespace {

constexpr std::size_t kMaxNameBytes = 120;
constexpr std::size_t kMaxDescriptionBytes = 1000;
constexpr std::size_t kMaxUiBytes = 400;

// Decodes UTF-8 into code points; invalid sequences yield U+FFFD (the JSON parser has already
// rejected malformed text, so this only meets valid input).
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

Result<std::vector<std::string>> readNameList(const std::filesystem::path& path, const char* member) {
    using R = Result<std::vector<std::string>>;
    auto document = readJsonFile(path);
    if (!document.isOk()) return R::failure(document.error());
    const Json list = document.value().value(member, Json::array());
    std::vector<std::string> names;
    for (const auto& entry : list) {
        const Json& name = entry.is_object() ? entry.value("key", Json()) : entry;
        if (!name.is_string() || name.get<std::string>().empty()) {
            return R::failure(path.string() + ": every entry of \"" + member + "\" needs a name");
        }
        names.push_back(name.get<std::string>());
    }
    if (names.empty()) return R::failure(path.string() + ": \"" + member + "\" is empty");
    if (std::set<std::string>(names.begin(), names.end()).size() != names.size()) {
        return R::failure(path.string() + ": \"" + member + "\" names an entry twice");
    }
    return names;
}

Result<std::string> boundedText(const Json& record, const char* member, std::size_t maxBytes,
                                const std::string& context) {
    auto text = stringMember(record, member, context);
    if (!text.isOk()) return text;
    if (text.value().empty() || text.value().size() > maxBytes) {
        return Result<std::string>::failure(context + "." + member + " must have 1 to " +
                                            std::to_string(maxBytes) + " bytes");
    }
    return text;
}

Result<LanguageTexts> loadLanguage(const std::filesystem::path& folder, const std::string& language,
                                   const std::vector<std::string>& uiKeys,
                                   const std::vector<CharacterDefinition>& characters) {
    using R = Result<LanguageTexts>;
    LanguageTexts texts;
    texts.language = language;
    const auto characterFile = folder / language / "characters.json";
    auto document = readJsonFile(characterFile);
    if (!document.isOk()) return R::failure(document.error());
    const Json& root = document.value();
    auto voice = stringMember(root, "voice", characterFile.string());
    if (!voice.isOk()) return R::failure(voice.error());
    texts.voice = voice.value();
    texts.narrated = root.value("narrated", false);
    texts.rightToLeft = root.value("direction", std::string("ltr")) == "rtl";
    const Json list = root.value("characters", Json::array());
    if (list.size() != characters.size()) {
        return R::failure(characterFile.string() + ": needs exactly " + std::to_string(characters.size()) +
                          " characters, has " + std::to_string(list.size()));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string context = characterFile.string() + ": characters[" + std::to_string(i) + "]";
        auto key = stringMember(list[i], "key", context);
        if (!key.isOk()) return R::failure(key.error());
        if (key.value() != characters[i].key) {
            return R::failure(context + " is \"" + key.value() + "\" but character " + std::to_string(i) +
                              " is \"" + characters[i].key + "\"");
        }
        auto name = boundedText(list[i], "name", kMaxNameBytes, context);
        auto description = boundedText(list[i], "description", kMaxDescriptionBytes, context);
        if (!name.isOk()) return R::failure(name.error());
        if (!description.isOk()) return R::failure(description.error());
        CharacterText entry{key.value(), name.value(), description.value(), name.value()};
        if (list[i].contains("spoken_name")) {
            auto spoken = boundedText(list[i], "spoken_name", kMaxNameBytes, context);
            if (!spoken.isOk()) return R::failure(spoken.error());
            entry.spokenName = spoken.value();
        }
        if (auto problem = speechTextProblem(language, entry.spokenName); !problem.empty()) {
            return R::failure(context + " spoken name: " + problem);
        }
        if (texts.narrated) {
            if (auto problem = speechTextProblem(language, entry.description); !problem.empty()) {
                return R::failure(context + " description: " + problem);
            }
        }
        texts.characters.push_back(std::move(entry));
    }

    const auto uiFile = folder / language / "ui.json";
    auto uiDocument = readJsonFile(uiFile);
    if (!uiDocument.isOk()) return R::failure(uiDocument.error());
    const Json ui = uiDocument.value().value("ui", Json::object());
    if (!ui.is_object()) return R::failure(uiFile.string() + ": \"ui\" must be an object");
    for (const auto& [key, value] : ui.items()) {
        if (std::find(uiKeys.begin(), uiKeys.end(), key) == uiKeys.end()) {
            return R::failure(uiFile.string() + ": \"" + key + "\" is not a key of ui_keys.json");
        }
    }
    for (const auto& key : uiKeys) {
        auto value = boundedText(ui, key.c_str(), kMaxUiBytes, uiFile.string() + ": ui");
        if (!value.isOk()) return R::failure(value.error());
        texts.ui.emplace_back(key, value.value());
    }
    return texts;
}

}  // namespace

std::string speechTextProblem(const std::string& language, const std::string& text) {
    for (char32_t cp : codePoints(text)) {
        if (language == "japanese" && cp >= 0x4e00 && cp <= 0x9fff) {
            return "contains kanji, which the synthesiser misreads; write it in kana";
        }
        if (language == "hebrew" && cp >= 0x05d0 && cp <= 0x05ea) {
            return "contains Hebrew letters, which the synthesiser reads as bare consonants; give phonemes "
                   "[[...]]";
        }
    }
    return {};
}

Result<TextCatalog> loadTextCatalog(const std::filesystem::path& textsFolder,
                                    const std::vector<CharacterDefinition>& characters) {
    using R = Result<TextCatalog>;
    TextCatalog catalog;
    auto keys = readNameList(textsFolder / "ui_keys.json", "keys");
    if (!keys.isOk()) return R::failure(keys.error());
    catalog.uiKeys = keys.value();
    auto languages = readNameList(textsFolder / "languages.json", "languages");
    if (!languages.isOk()) return R::failure(languages.error());
    for (const auto& language : languages.value()) {
        auto texts = loadLanguage(textsFolder, language, catalog.uiKeys, characters);
        if (!texts.isOk()) return R::failure(texts.error());
        catalog.languages.push_back(std::move(texts).value());
    }
    return catalog;
}

}  // namespace brindle::content
