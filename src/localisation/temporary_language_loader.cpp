/*
 * Gives the scene controller its character names and descriptions in the chosen language. start()
 * settles the language, reads and parses the description file in one go, without a routine, and
 * hands the records to applyDescriptions(). Lists and characters are matched by position, not by
 * name, so the file's order has to follow occupationList.
 */
#include "localisation/temporary_language_loader.hpp"

#include "ar_cards/content_location.hpp"
#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/file_system.hpp"
#include "platform/rtl_shaper.hpp"
#include "platform/settings.hpp"

namespace brindle {

namespace {

void eraseAll(std::string& text, std::string_view part) {
    // `part` must not be empty: an empty match would be found at the same place for ever.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

std::string TemporaryLanguageLoader::displayName(std::string name) {
    eraseAll(name, "<b>");
    eraseAll(name, "</b>");
    eraseAll(name, "\n");
    return name;
}

void TemporaryLanguageLoader::applyDescriptions(MainControl& controller, const QuillangDataJSON& file) {
    const size_t count = controller.occupationList.size();
    // Sized by the names: with 3 characters and 5 old descriptions, 3 remain; with 2 old ones, the
    // third starts empty.
    std::vector<std::string> descriptions(count);
    for (size_t j = 0; j < count && j < controller.DescList.size(); ++j)
        descriptions[j] = controller.DescList[j];
    const bool rightToLeft = MainControl::isRightToLeft(controller.language);
    for (size_t j = 0; j < count && j < file.data.size(); ++j) {
        const auto& items = file.data[j].items;
        // A list that is too short leaves the character with the name and description it had.
        if (items.size() < 2) {
            logWarning("language file: character " + std::to_string(j) + " has fewer than two entries");
            continue;
        }
        // The markers are removed before shaping, which could change the order of their
        // characters.
        std::string name = displayName(items[0].value);
        if (rightToLeft) name = RtlShaper::current().shape(name, RtlDigits::Western, true);
        controller.occupationList[j] = std::move(name);
        descriptions[j] = items[1].value;
    }
    if (file.data.size() < count)
        logWarning("language file: " + std::to_string(file.data.size()) + " lists for " +
                   std::to_string(count) + " characters");
    controller.DescList = std::move(descriptions);
}

void TemporaryLanguageLoader::start() {
    if (!MC) {
        logError("TemporaryLanguageLoader: no scene controller");
        return;
    }
    std::string language = SettingsStore::current().getString("language");
    if (language.empty()) language = MC->language;
    if (language.empty()) language = "english";
    // Set before the file is read, because applyDescriptions() picks the writing direction from
    // it; it stays set when the file cannot be read.
    MC->language = language;
    const ContentLocation info = contentLocation(
        DeviceInfo::current().platform, FileSystem::current().folders().dataPath, "Resources/InfoData/");
    const std::string path = info.path + descriptionFileName(language);
    const auto text = FileSystem::readText(path);
    if (!text) {
        logWarning("TemporaryLanguageLoader: cannot read " + path);
        return;
    }
    const auto file = parseQuillangDataJSON(*text);
    if (!file) {
        logWarning("TemporaryLanguageLoader: " + path + ": " + file.error().message);
        return;
    }
    applyDescriptions(*MC, file.value());
}

void TemporaryLanguageLoader::describe(ClassBuilder<TemporaryLanguageLoader>& c) {
    c.field("MC", &TemporaryLanguageLoader::MC).field("Fdefault", &TemporaryLanguageLoader::Fdefault);
}

}  // namespace brindle
