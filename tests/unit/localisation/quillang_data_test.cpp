/*
 * Runs the language-file parser over every language's asset files and over small inline documents,
 * then follows parsed texts into a MainControl. Parsing yields a result that is false for unusable
 * input; otherwise its value holds named lists of key and value items. Lookups by name or key
 * return a pointer or an optional, so a miss is told apart from an empty text. The last case needs
 * occupationList filled before applyDescriptions, because that list bounds how many characters
 * receive texts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "localisation/character_texts.hpp"
#include "localisation/quillang_data.hpp"

namespace brindle {
namespace {

std::string readInfoFile(const std::string& name) {
    std::ifstream in(std::string(BRINDLE_STREAMING_ASSETS_DIR) + "/Resources/InfoData/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(QuillangDataJSON, EveryGeneratedLanguageHasTwentySixCharactersAndAUiList) {
    for (const char* language :
         {"english", "english_uk", "turki", "japanese", "korean", "arabic", "persian", "hebrew"}) {
        // The file names come from the same helpers as the checks for each language, while the
        // last lookup in this test spells out the English name and so also pins the naming
        // pattern.
        const auto desc = parseQuillangDataJSON(readInfoFile(descriptionFileName(language)));
        ASSERT_TRUE(desc) << language;
        ASSERT_GE(desc.value().data.size(), 26u) << language;
        EXPECT_EQ(desc.value().GetItemList().size(), desc.value().data.size());
        // Two items are the minimum because applyDescriptions reads a character's name and
        // description by position.
        for (const auto& list : desc.value().data) EXPECT_GE(list.items.size(), 2u) << language;
        const auto ui = parseQuillangDataJSON(readInfoFile(interfaceTextFileName(language)));
        ASSERT_TRUE(ui) << language;
        const QuillangItemList* texts = ui.value().GetItem("ui");
        ASSERT_NE(texts, nullptr) << language;
        ASSERT_FALSE(texts->GetKeyList().empty());
        EXPECT_TRUE(texts->GetValue(texts->GetKeyList().front())) << language;
        EXPECT_EQ(ui.value().GetItem("UI"), nullptr);
        EXPECT_EQ(ui.value().GetItem("ui "), nullptr);
    }
    const auto english = parseQuillangDataJSON(readInfoFile("brindle_english_desc.json"));
    EXPECT_EQ(english.value().data[0].items[0].value, "Astronaut");
}

TEST(QuillangDataJSON, LookupsAreExactAndTheFirstMatchWins) {
    const auto file = parseQuillangDataJSON(R"({"data": [
        {"item_name": "ui", "items": [{"key": "play", "value": "one"}, {"key": "play", "value": "two"},
                                      {"value": "no key"}, {"key": "Play", "value": "three"}]},
        {"item_name": "ui", "items": [{"key": "play", "value": "later"}]},
        {"items": [{"key": "x", "value": "unnamed"}]},
        {"item_name": 5, "extra": true}]})");
    ASSERT_TRUE(file);
    // The list has one entry per element of data, in file order. A missing item_name and one that
    // is a number both become an empty string instead of dropping the element, so positions still
    // match data.
    EXPECT_EQ(file.value().GetItemList(), (std::vector<std::string>{"ui", "ui", "", ""}));
    const QuillangItemList* ui = file.value().GetItem("ui");
    // Comparing addresses shows that the first of the two "ui" lists is returned, and that it
    // points into the parsed file, which must therefore outlive the pointer.
    ASSERT_EQ(ui, &file.value().data[0]);
    const struct {
        const char* key;
        std::optional<std::string> value;
    } cases[] = {{"play", "one"},
                 {"Play", "three"},
                 {"PLAY", std::nullopt},
                 {"play ", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ui->GetValue(c.key), c.value) << c.key;
    EXPECT_EQ(ui->GetKeyList(), (std::vector<std::string>{"play", "play", "", "Play"}));
    // The two unnamed lists appear as empty strings in GetItemList, yet searching for an empty
    // name finds neither. GetValue treats the item without a key the same way.
    EXPECT_EQ(file.value().GetItem(""), nullptr);
}

TEST(QuillangDataJSON, MalformedOrEmptyFilesAreHandled) {
    EXPECT_FALSE(parseQuillangDataJSON("{not json"));
    // Well-formed JSON is still refused when its root is an array. An object whose data is absent
    // or of the wrong type counts as a file with no lists.
    EXPECT_FALSE(parseQuillangDataJSON("[1, 2]"));
    for (const char* text : {R"({"data": []})", R"({})", R"({"data": "x"})"}) {
        const auto file = parseQuillangDataJSON(text);
        ASSERT_TRUE(file) << text;
        EXPECT_TRUE(file.value().GetItemList().empty());
        EXPECT_EQ(file.value().GetItem("ui"), nullptr);
    }
}

TEST(CharacterTexts, FillsNamesAndDescriptionsByPositionAndIgnoresExtraLists) {
    MainControl controller;
    controller.occupationList = {"a", "b"};
    controller.language = "english";
    // In the raw string \n is a JSON escape, so the parsed name holds a real line break. The name
    // loses both the break and its tags, giving "Firefighter", while the second description keeps
    // its tags. The third list has no character to go to, since occupationList holds two.
    const auto file = parseQuillangDataJSON(R"({"data": [
        {"items": [{"value": "<b>Fire\nfighter</b>"}, {"value": "Puts out fires."}]},
        {"items": [{"value": "Cook"}, {"value": "<b>Cooks</b>."}]},
        {"items": [{"value": "Extra"}, {"value": "Ignored"}]}]})");
    applyDescriptions(controller, file.value(), false);
    EXPECT_EQ(controller.occupationList, (std::vector<std::string>{"Firefighter", "Cook"}));
    EXPECT_EQ(controller.DescList, (std::vector<std::string>{"Puts out fires.", "<b>Cooks</b>."}));
}

}  // namespace
}  // namespace brindle
