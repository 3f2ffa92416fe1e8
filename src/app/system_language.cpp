#include "app/system_language.hpp"

#include <array>
#include <utility>

namespace brindle {

std::optional<std::string> contentLanguageOfLocale(std::string_view locale) {
    // "en_GB.UTF-8@euro": the language, then the territory; the codeset and modifier do not matter.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = locale.substr(0, locale.find('_'));
    const std::string_view territory =
        locale.find('_') == std::string_view::npos ? std::string_view{} : locale.substr(locale.find('_') + 1);
    if (language == "en") return territory == "GB" ? "english_uk" : "english";
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLanguages{{
        {"ar", "arabic"},
        {"fa", "persian"},
        {"he", "hebrew"},
        {"iw", "hebrew"},  // the code Hebrew had before 1989, still set by some systems
        {"ja", "japanese"},
        {"ko", "korean"},
        {"tr", "turki"},
    }};
    for (const auto& [code, name] : kLanguages)
        if (language == code) return std::string(name);
    return std::nullopt;
}

std::string systemContentLanguage(const std::function<std::string(const char*)>& variable) {
    // LANGUAGE only counts with a locale set: under "C" glibc ignores it too.
    std::string chosen;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        chosen = variable(name);
        if (!chosen.empty()) break;
    }
    if (chosen.empty() || chosen == "C" || chosen == "POSIX" || chosen.starts_with("C.")) return "english";
    // Then the preferences in order, the locale's own language last.
    std::string preferences = variable("LANGUAGE");
    preferences += (preferences.empty() ? "" : ":") + chosen;
    std::string_view rest = preferences;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        if (auto language = contentLanguageOfLocale(rest.substr(0, colon))) return *language;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return "english";
}

}  // namespace brindle
