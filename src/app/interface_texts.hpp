// The interface texts of the content's languages (Resources/InfoData/, one file per language),
// each file read once, for what the application itself says over the scenes: the notice about the
// settings and the camera's status.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "localisation/quillang_data.hpp"

namespace brindle {

class InterfaceTexts {
  public:
    explicit InterfaceTexts(std::string streamingAssets) : streamingAssets_(std::move(streamingAssets)) {}

    // The text of `key` in `language`, in logical order (the player's boxes break a right-to-left
    // one into lines before they shape it); none when the language's file or the key is missing
    // (logged once per language and key).
    std::optional<std::string> text(const std::string& language, const std::string& key);
    // Whether the content has interface texts in that language.
    bool hasLanguage(const std::string& language);

  private:
    const QuillangDataJSON* file(const std::string& language);

    std::string streamingAssets_;
    std::map<std::string, std::optional<QuillangDataJSON>> files_;
    std::map<std::string, bool> missingLogged_;
};

// The language the application's own texts are shown in: the chosen one (the "language" setting)
// when the content has it, else the locale's.
std::string applicationTextLanguage(InterfaceTexts& texts);

}  // namespace brindle
