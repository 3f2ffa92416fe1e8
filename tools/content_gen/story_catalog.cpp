/*
 * Reads the story list from JSON and accepts it whole or not at all: the first entry that breaks a
 * rule ends the load with an error. A story's position comes from its place in the list and is
 * then compared with the number in its name. That comparison also keeps names unique, since two
 * entries never share a position.
 */
#include "content_gen/story_catalog.hpp"

#include "content_gen/json_io.hpp"

namespace brindle::content {

// "story_1_moon" gives 1 and "story_12", with no second "_", gives 12; "story_01_moon" and
// "story__moon" give 0. Three digits at most keep the value below 1000, so it cannot overflow.
int boardPositionOfName(const std::string& name) {
    const auto first = name.find('_');
    if (first == std::string::npos) return 0;
    const auto second = name.find('_', first + 1);
    const std::string number =
        name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (number.empty() || number.size() > 3 || number[0] == '0') return 0;
    int value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

namespace {

// The name also becomes a folder and file name in voice_builder.cpp, so separators and dots must
// stay out.
bool isBundleName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

}  // namespace

Result<StoryCatalog> loadStoryCatalog(const std::filesystem::path& path) {
    auto document = readJsonFile(path);
    if (!document.ok()) return document.error();
    StoryCatalog catalog;
    auto voice = stringMember(document.value(), "voice", path.string());
    if (!voice.ok()) return voice.error();
    catalog.voice = voice.value();
    // A missing list becomes an empty one and fails the size check below.
    const Json list = document.value().value("stories", Json::array());
    if (!list.is_array() || list.empty() || list.size() > 20) {
        return Error{path.string() + ": \"stories\" must list 1 to 20 stories"};
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string context = path.string() + ": stories[" + std::to_string(i) + "]";
        Story story;
        auto name = stringMember(list[i], "name", context);
        auto title = stringMember(list[i], "title", context);
        auto text = stringMember(list[i], "text", context);
        if (!name.ok()) return name.error();
        if (!title.ok()) return title.error();
        if (!text.ok()) return text.error();
        story.name = name.value();
        story.title = title.value();
        story.text = text.value();
        story.position = static_cast<int>(i) + 1;
        if (!isBundleName(story.name)) {
            return Error{context + " name must be lower-case letters, digits and \"_\""};
        }
        // Positions start at 1, so a name without a number, which yields 0, is refused here too.
        if (boardPositionOfName(story.name) != story.position) {
            return Error{context + " is at board position " + std::to_string(story.position) +
                         " but its name \"" + story.name + "\" says otherwise"};
        }
        // Bytes, not characters: a letter outside ASCII counts two or more.
        if (story.text.size() < 40 || story.text.size() > 4000) {
            return Error{context + " text must have 40 to 4000 bytes"};
        }
        catalog.stories.push_back(std::move(story));
    }
    return catalog;
}

}  // namespace brindle::content
