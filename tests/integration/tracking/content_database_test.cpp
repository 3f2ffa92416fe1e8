// The content's target database file: read when it matches the content, rebuilt (and said so)
// when it is missing, stale or damaged.
#include "desktop/bindings/tracking/content_database.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "vision/testing/procedural_targets.hpp"

namespace brindle::tracking {
namespace {

namespace fs = std::filesystem;

// The picture makers give RGB, but imwrite takes BGR; without the swap red and blue would trade
// places in the file.
void writePicture(const fs::path& path, const cv::Mat& rgb) {
    fs::create_directories(path.parent_path());
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    ASSERT_TRUE(cv::imwrite(path.string(), bgr));
}

// Only Alpha's card width varies, so a test can change the index without touching a picture. Beta
// has no page, which makes three targets in all: two cards and one page.
void writeIndex(const fs::path& root, double cardWidth) {
    std::ofstream(root / "content.json") << R"({"characters": [
        {"index": 0, "name": "Alpha", "card": "cards/00_alpha.png", "card_width_m": )"
                                         << cardWidth << R"(,
         "page": "pages/00_alpha.png", "page_width_m": 0.21},
        {"index": 1, "name": "Beta", "card": "cards/01_beta.png", "card_width_m": 0.063}]})";
}

// The root is emptied first, so a database file left by an earlier run cannot be read. Each
// picture gets a different number, so no two targets are made from the same one.
fs::path makeContent(const std::string& name) {
    const fs::path root = fs::path(::testing::TempDir()) / name;
    fs::remove_all(root);
    writePicture(root / "cards/00_alpha.png", vision::testing::makeCardPicture(41));
    writePicture(root / "cards/01_beta.png", vision::testing::makeCardPicture(42));
    writePicture(root / "pages/00_alpha.png", vision::testing::makeLineArtPage(43));
    writeIndex(root, 0.063);
    return root;
}

// Looks for a part of a note, so the tests hold on to the cause and not the full wording.
bool notesSay(const LoadedDatabase& loaded, const std::string& text) {
    for (const std::string& note : loaded.notes)
        if (note.find(text) != std::string::npos) return true;
    return false;
}

TEST(ContentDatabase, TheContentBuildsFileIsReadAsIsAtStart) {
    const fs::path root = makeContent("ContentDatabaseRead");
    ASSERT_TRUE(writeContentDatabase(root));
    auto loaded = loadContentDatabase(root);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_FALSE(loaded.value().rebuilt);
    EXPECT_TRUE(loaded.value().notes.empty());
    const vision::TargetDatabase& database = *loaded.value().database;
    ASSERT_EQ(database.size(), 3u);
    EXPECT_EQ(database.target(0).name, "Card_Alpha");
    // Both cards come before the page, so Alpha's page is at 2 and not next to its card.
    EXPECT_EQ(database.target(2).name, "Page_Alpha");
}

// Whatever makes the file unusable, the start rebuilds it from the pictures, says why, and writes
// it back so the next start reads it again.
TEST(ContentDatabase, AMissingStaleOrDamagedFileIsRebuiltWithANote) {
    // The cases run in order on one root and their changes add up: the redrawn card stays redrawn
    // when the index changes. Each case starts from the file the one before it had rebuilt.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        const char* note;
    } cases[] = {
        {"no file", [](const fs::path& root) { fs::remove(targetDatabasePath(root)); }, "no file"},
        {"a card redrawn",
         [](const fs::path& root) {
             writePicture(root / "cards/01_beta.png", vision::testing::makeCardPicture(44));
         },
         "other pictures"},
        {"the index changed", [](const fs::path& root) { writeIndex(root, 0.07); }, "other pictures"},
        {"a damaged file",
         [](const fs::path& root) {
             // Opening for both reading and writing keeps the contents, so one byte is overwritten
             // and the length stays the same. The stream closes at the end of the lambda, before
             // the file is loaded.
             std::fstream file(targetDatabasePath(root), std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(-20, std::ios::end);
             file.put('\x5a');
         },
         "checksum"},
    };
    const fs::path root = makeContent("ContentDatabaseRebuild");
    // The first case removes the file, so it has to exist by then.
    ASSERT_TRUE(writeContentDatabase(root));
    for (const auto& c : cases) {
        c.change(root);
        auto rebuilt = loadContentDatabase(root);
        ASSERT_TRUE(rebuilt) << c.what << ": " << rebuilt.error().message;
        EXPECT_TRUE(rebuilt.value().rebuilt) << c.what;
        EXPECT_TRUE(notesSay(rebuilt.value(), c.note))
            << c.what << ": " << ::testing::PrintToString(rebuilt.value().notes);
        EXPECT_EQ(rebuilt.value().database->size(), 3u) << c.what;
        // The second load proves that the rebuilt database was written back, and that it matches
        // the changed content.
        auto again = loadContentDatabase(root);
        ASSERT_TRUE(again) << c.what;
        EXPECT_FALSE(again.value().rebuilt) << c.what;
    }
}

}  // namespace
}  // namespace brindle::tracking
