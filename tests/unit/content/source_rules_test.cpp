/*
 * Checks the rules that source content must meet before it is used: names that carry a board
 * position, texts fit for speech, and sound files. The first two are tried on small tables, and
 * the real catalogs are then loaded from the source folder. The sound files are built byte by byte
 * in memory, so a single field can be spoiled at a time.
 */
#include <gtest/gtest.h>

#include "content_gen/story_catalog.hpp"
#include "content_gen/text_catalog.hpp"
#include "content_gen/wav_file.hpp"

namespace brindle::content {
namespace {

// The result 0 means no position. It comes back for a leading zero, a part that is empty or not
// all digits, and a name with no underscore. In "story_3" there is no second underscore, and the
// part runs to the end of the name.
TEST(StoryNames, ThePartBetweenTheFirstAndSecondUnderscoreIsTheBoardPosition) {
    const std::pair<const char*, int> cases[] = {
        {"story_1_moon", 1}, {"story_12_rain", 12}, {"story_3", 3}, {"story_01_moon", 0},
        {"story_x_moon", 0}, {"story__moon", 0},    {"moon", 0},    {"story_1a_moon", 0},
    };
    for (const auto& [name, position] : cases) EXPECT_EQ(boardPositionOfName(name), position) << name;
}

TEST(SpeechText, KanjiAndUnpointedHebrewAreRefusedForSpeech) {
    struct Case {
        const char* language;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"japanese", "うちゅうひこうし", false},
        {"japanese", "宇宙飛行士", true},
        {"hebrew", "[[Q\"of'e]]", false},
        {"hebrew", "\xd7\xa8\xd7\x95\xd7\xa4\xd7\x90", true},  // the word for doctor, unpointed
        {"english", "Doctor", false},
    };
    for (const auto& c : cases) EXPECT_EQ(!checkSpeechText(c.language, c.text).ok(), c.refused) << c.text;
}

TEST(SpeechText, EverySpokenSourceTextPassesTheRules) {
    auto characters =
        loadCharacterCatalog(std::filesystem::path(BRINDLE_CONTENT_SOURCE_DIR) / "characters.json");
    // The texts are loaded against the characters, so a failed character catalog must stop the
    // test before its value is taken.
    ASSERT_TRUE(characters.ok()) << characters.error().message;
    auto texts =
        loadTextCatalog(std::filesystem::path(BRINDLE_CONTENT_SOURCE_DIR) / "texts", characters.value());
    EXPECT_TRUE(texts.ok()) << texts.error().message;
}

// Builds the 44 bytes of a mono PCM header at 22050 Hz, without the samples. The byte rate and
// frame size stay those of 16-bit sound whatever bits says, and dataSize is written as given, so
// the caller has to append that many bytes.
std::vector<std::uint8_t> wavHeader(std::uint32_t dataSize, std::uint16_t bits) {
    std::vector<std::uint8_t> b;
    // Copies exactly four characters, which is why "fmt " needs its trailing space.
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(s[i]));
    };
    auto u32 = [&](std::uint32_t v) {
        // RIFF numbers go low byte first: 44100, or 0xAC44, becomes 44 ac 00 00.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF"), u32(36 + dataSize), text("WAVE"), text("fmt "), u32(16), u16(1), u16(1), u32(22050),
        u32(44100), u16(2), u16(bits), text("data"), u32(dataSize);
    return b;
}

TEST(WavFiles, AWellFormedFileGivesItsSamplesAndBrokenOnesAreRefused) {
    auto good = wavHeader(4, 16);
    // Two samples, low byte first: 0x4000 is 16384 and 0xc000 is -16384. Both are half of 32768,
    // hence the rms of 0.5.
    good.insert(good.end(), {0x00, 0x40, 0x00, 0xc0});
    auto clip = parseWav(good);
    ASSERT_TRUE(clip.ok()) << clip.error().message;
    EXPECT_EQ(clip.value().samples, (std::vector<std::int16_t>{16384, -16384}));
    EXPECT_NEAR(clip.value().rms(), 0.5, 1e-9);

    EXPECT_FALSE(parseWav({'R', 'I', 'F', 'F'}).ok());
    EXPECT_FALSE(parseWav(wavHeader(0, 8)).ok()) << "8-bit samples";
    auto runaway = wavHeader(0, 16);
    // Byte 16 is the low byte of the format chunk's size, so the size goes from 16 to 255 in a
    // file of 44 bytes.
    runaway[16] = 0xff;  // format chunk claims more bytes than the file has
    EXPECT_FALSE(parseWav(runaway).ok());
}

}  // namespace
}  // namespace brindle::content
