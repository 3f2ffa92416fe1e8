// The content language that matches the user's locale, for text shown before any chosen language
// can be read (the choice is itself a setting). POSIX order: LANGUAGE (a colon-separated list of
// preferences), then LC_ALL, LC_MESSAGES, LANG; "C" and "POSIX" name no language.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brindle {

// The content's name of the language ("english_uk", "arabic", ...) for a locale name such as
// "en_GB.UTF-8" or "fa_IR", or none when the content has no such language.
std::optional<std::string> contentLanguageOfLocale(std::string_view locale);

// The first of the environment's locale preferences that the content has, else "english".
// `variable` reads one environment variable (empty when unset).
std::string systemContentLanguage(const std::function<std::string(const char*)>& variable);

}  // namespace brindle
