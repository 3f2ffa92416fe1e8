/*
 * Looks up interface texts by language and key in one JSON file per language, and chooses the
 * language the application speaks. Files are read on first use and the outcome is kept, so later
 * lookups need no disk access.
 */
#include "app/interface_texts.hpp"

#include <cstdlib>

#include "app/system_language.hpp"
#include "base/log.hpp"
#include "platform/file_system.hpp"
#include "platform/settings.hpp"

namespace brindle {

const QuillangDataJSON* InterfaceTexts::file(const std::string& language) {
    auto found = files_.find(language);
    if (found == files_.end()) {
        // Stays empty when the file cannot be read or parsed. That is stored as well, so a failing
        // language is not tried again on every lookup.
        std::optional<QuillangDataJSON> data;
        const std::string path = streamingAssets_ + "/Resources/InfoData/" + interfaceTextFileName(language);
        if (auto text = FileSystem::readText(path))
            if (auto parsed = parseQuillangDataJSON(*text)) data = std::move(parsed).value();
        found = files_.emplace(language, std::move(data)).first;
    }
    return found->second ? &*found->second : nullptr;
}

bool InterfaceTexts::hasLanguage(const std::string& language) {
    return !language.empty() && file(language) != nullptr;
}

std::optional<std::string> InterfaceTexts::text(const std::string& language, const std::string& key) {
    std::optional<std::string> value;
    if (const QuillangDataJSON* data = file(language))
        if (const QuillangItemList* ui = data->GetItem("ui")) value = ui->GetValue(key);
    if (!value) {
        // Indexing adds a false entry on first sight, so each pair, such as "de/camera_none", is
        // logged once even when asked for every frame.
        if (!missingLogged_[language + "/" + key])
            logWarning("no interface text '" + key + "' in " + interfaceTextFileName(language));
        missingLogged_[language + "/" + key] = true;
    }
    return value;
}

// The language in the settings wins if its file loads; otherwise the system's is returned, without
// checking that it has a file.
std::string applicationTextLanguage(InterfaceTexts& texts) {
    const std::string chosen = SettingsStore::current().getString("language");
    if (texts.hasLanguage(chosen)) return chosen;
    return systemContentLanguage([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

}  // namespace brindle
