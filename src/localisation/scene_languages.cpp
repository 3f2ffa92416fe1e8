/*
 * Reads the stored language and lets it through only when the scene offers it or it is the
 * default, so that callers can build a file name from the result.
 */
#include "localisation/scene_languages.hpp"

#include "base/log.hpp"
#include "platform/settings.hpp"

namespace brindle {

namespace {

// The stored text as a log line shows it: printable ASCII only, and short.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return text.size() > 40 ? out + "..." : out;
}

}  // namespace

bool usableLanguage(const SceneLanguages* languages, std::string_view language) {
    // The default passes even when there is no scene manager.
    return language == kDefaultLanguage || (languages && languages->hasLanguageButton(language));
}

std::string storedLanguage(const SceneLanguages* languages, std::string_view who) {
    std::string language = SettingsStore::current().getString("language");
    if (language.empty() || usableLanguage(languages, language)) return language;
    logWarning(std::string(who) + ": the stored language \"" + printable(language) +
               "\" is not one of the scene's languages; read as none");
    return {};
}

}  // namespace brindle
