/*
 * Writes a parsed description file into the controller's two parallel lists, names and
 * descriptions, both indexed by character. applyDescriptions cleans each name with displayName,
 * shapes it on request and stores it; panelCharacterIndex finds the index that lets one visible
 * label follow along.
 */
#include "localisation/character_texts.hpp"

#include <charconv>

#include "base/log.hpp"
#include "platform/game_object.hpp"
#include "platform/rtl_shaper.hpp"

namespace brindle {

namespace {

void eraseAll(std::string& text, std::string_view part) {
    // The search resumes at the removal point, not past it, so two line feeds in a row are both
    // removed.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

}  // namespace

std::string displayName(std::string name) {
    eraseAll(name, "<b>");
    eraseAll(name, "</b>");
    eraseAll(name, "\n");
    return name;
}

int panelCharacterIndex(const ui::Text& label) {
    const Transform* t = &label.transform();
    for (int up = 0; up < 3 && t; ++up) t = t->parent();
    if (!t) return -1;
    const std::string& name = t->gameObject().name();
    int index = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be a non-negative number: "12" gives 12, while "12a", "-1" and an empty
    // name give -1.
    return error == std::errc() && end == name.data() + name.size() && index >= 0 ? index : -1;
}

void applyDescriptions(MainControl& controller, const QuillangDataJSON& file, bool rightToLeft,
                       ui::Text* panelName, int panelIndex) {
    const size_t count = controller.occupationList.size();
    // Seeded from the old descriptions, so skipped characters keep theirs, and sized so that
    // DescList ends up as long as occupationList.
    std::vector<std::string> descriptions(count);
    for (size_t j = 0; j < count && j < controller.DescList.size(); ++j)
        descriptions[j] = controller.DescList[j];
    for (size_t j = 0; j < count && j < file.data.size(); ++j) {
        const auto& items = file.data[j].items;
        if (items.size() < 2) {
            logWarning("language file: character " + std::to_string(j) + " has fewer than two entries");
            continue;
        }
        std::string name = displayName(items[0].value);
        if (rightToLeft) name = RtlShaper::current().shape(name, RtlDigits::Contextual, true);
        // The label is set before the next line moves the string away.
        if (panelName && static_cast<int>(j) == panelIndex) panelName->setText(name);
        controller.occupationList[j] = std::move(name);
        descriptions[j] = items[1].value;
    }
    if (file.data.size() < count)
        logWarning("language file: " + std::to_string(file.data.size()) + " lists for " +
                   std::to_string(count) + " characters");
    controller.DescList = std::move(descriptions);
}

}  // namespace brindle
