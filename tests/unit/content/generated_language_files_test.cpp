/*
 * Checks the generated language files in the streaming assets against the lists in the content
 * source. languages.json supplies the test parameters, so the description and interface checks run
 * once per language, and ui_keys.json supplies the keys each interface file must hold. Two further
 * tests pin down exact content in the English and Hebrew files.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content_gen/json_io.hpp"
#include "content_gen/language_files.hpp"

namespace brindle::content {
namespace {

const std::filesystem::path kAssets = BRINDLE_STREAMING_ASSETS_DIR;
const std::filesystem::path kSource = BRINDLE_CONTENT_SOURCE_DIR;

std::vector<std::string> namesIn(const std::filesystem::path& file, const char* member) {
    std::vector<std::string> names;
    auto document = readJsonFile(file);
    EXPECT_TRUE(document.ok()) << document.error().message;
    for (const auto& entry : document.value()[member]) {
        // The lists come in two forms: plain strings, or objects whose name is under "key".
        names.push_back(entry.is_object() ? entry["key"].get<std::string>() : entry.get<std::string>());
    }
    return names;
}

class GeneratedLanguageFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedLanguageFiles, DescriptionFileHasANameAndADescriptionForEachOfTheTwentySixCharacters) {
    auto lists = readItemListFile(kAssets / kInfoDataFolder / descriptionFileName(GetParam()));
    ASSERT_TRUE(lists.ok()) << lists.error().message;
    ASSERT_EQ(lists.value().size(), 26u);
    for (const auto& list : lists.value()) {
        // Item 0 is the name and item 1 the description; this check must come first because both
        // are indexed directly below.
        ASSERT_GE(list.items.size(), 2u) << list.itemName;
        EXPECT_FALSE(list.items[0].second.empty()) << list.itemName;
        EXPECT_FALSE(list.items[1].second.empty()) << list.itemName;
    }
}

TEST_P(GeneratedLanguageFiles, InterfaceFileHasAUiListWithEveryKeyTheScenesUse) {
    auto lists = readItemListFile(kAssets / kInfoDataFolder / interfaceFileName(GetParam()));
    ASSERT_TRUE(lists.ok()) << lists.error().message;
    // The list is looked up by its name, so its position in the file does not matter.
    const auto ui = std::find_if(lists.value().begin(), lists.value().end(),
                                 [](const ItemList& l) { return l.itemName == "ui"; });
    ASSERT_NE(ui, lists.value().end());
    for (const auto& key : namesIn(kSource / "texts" / "ui_keys.json", "keys")) {
        const auto item =
            std::find_if(ui->items.begin(), ui->items.end(), [&](const auto& i) { return i.first == key; });
        // This must stop the test: the next check reads through the iterator, which is not valid
        // at the end.
        ASSERT_NE(item, ui->items.end()) << key;
        EXPECT_FALSE(item->second.empty()) << key;
    }
}

// The language list is read while the tests are being registered, before any of them runs. A
// language added to languages.json gets both tests without a change here.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, GeneratedLanguageFiles,
                         ::testing::ValuesIn(namesIn(kSource / "texts" / "languages.json", "languages")));

TEST(GeneratedLanguageFiles, FirstListOfTheEnglishFileIsTheAstronaut) {
    auto lists = readItemListFile(kAssets / kInfoDataFolder / descriptionFileName("english"));
    ASSERT_TRUE(lists.ok()) << lists.error().message;
    EXPECT_EQ(lists.value().at(0).items.at(0).second, "Astronaut");
}

TEST(GeneratedLanguageFiles, RightToLeftTextIsStoredInLogicalOrder) {
    // Logical order keeps the first letter of the Hebrew word first in the file (aleph of the
    // word for astronaut), where a shaped or reversed text would begin with its last letter.
    auto lists = readItemListFile(kAssets / kInfoDataFolder / descriptionFileName("hebrew"));
    ASSERT_TRUE(lists.ok()) << lists.error().message;
    // rfind with position 0 can match only at the very start, so it returns 0 for a text that
    // begins with the letter and npos otherwise. The two bytes are aleph in UTF-8.
    EXPECT_EQ(lists.value().at(0).items.at(0).second.rfind("\xd7\x90", 0), 0u);
}

}  // namespace
}  // namespace brindle::content
