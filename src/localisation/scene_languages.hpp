// Which language names a scene offers, and the one rule for a name that goes into a file path:
// only a name the scene has a language button for (or "english", the default and the fallback
// pack) ever becomes part of a path. A stored settings value such as "../x" or "Klingon" is
// treated as no stored language, and logged, never used as a path.
//
//   std::string language = storedLanguage(languages);   // "" when none is stored or it is refused
//
// The scene's language manager implements SceneLanguages; the interface labels find it in the
// scene to read the same rule.
#pragma once

#include <string>
#include <string_view>

namespace brindle {

inline constexpr std::string_view kDefaultLanguage = "english";

class SceneLanguages {
  public:
    virtual ~SceneLanguages() = default;
    // True when one of the scene's language buttons is named `language`.
    virtual bool hasLanguageButton(std::string_view language) const = 0;
};

// `language` may stand in a path: "english", or a language button of `languages` (may be null).
bool usableLanguage(const SceneLanguages* languages, std::string_view language);

// The settings value "language" when it is usable; "" when it is empty or refused (logged with `who`).
std::string storedLanguage(const SceneLanguages* languages, std::string_view who);

}  // namespace brindle
