/*
 * Checks which content language is chosen for a given set of locale variables, with a table of
 * environments and expected names. The cases fix the precedence: LC_ALL beats LC_MESSAGES, which
 * beats LANG, while LANGUAGE is a list of preferences tried first once a real locale is set. A
 * language without content falls back to english.
 */
#include "app/system_language.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace brindle {
namespace {

TEST(SystemLanguage, TheLocalePicksTheContentLanguage) {
    const struct {
        std::map<std::string, std::string> environment;
        const char* language;
    } cases[] = {
        {{}, "english"},
        {{{"LANG", "C.UTF-8"}}, "english"},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "ar"}}, "english"},  // no locale: LANGUAGE is ignored
        {{{"LANG", "en_GB.UTF-8"}}, "english_uk"},
        {{{"LANG", "en_US.UTF-8"}}, "english"},
        {{{"LANG", "fa_IR"}}, "persian"},
        {{{"LANG", "iw_IL.UTF-8"}}, "hebrew"},
        {{{"LANG", "tr_TR.UTF-8@euro"}}, "turki"},
        {{{"LANG", "de_DE.UTF-8"}}, "english"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "japanese"},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "ko_KR.UTF-8"}}, "korean"},
        {{{"LANG", "ar_EG.UTF-8"}, {"LANGUAGE", "de:fr_FR:he"}}, "hebrew"},  // first preference we have
        {{{"LANG", "ar_EG.UTF-8"}, {"LANGUAGE", "de:fr"}}, "arabic"},        // then the locale itself
    };
    for (const auto& c : cases) {
        // The variables come from a lookup passed in, so the machine's own locale cannot affect
        // the result; an unset variable reads as an empty string.
        const std::string language = systemContentLanguage([&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        });
        std::string shown;
        for (const auto& [name, value] : c.environment) shown += name + "=" + value + " ";
        EXPECT_EQ(language, c.language) << shown;
    }
}

}  // namespace
}  // namespace brindle
