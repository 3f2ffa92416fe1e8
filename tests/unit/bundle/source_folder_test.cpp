/*
 * Loads a folder from disk into a bundle source, with bundle.json supplying the names and the
 * remaining files becoming the content. Each test starts from the same small valid folder and, for
 * the refusals, spoils one thing in it before calling loadSourceFolder.
 */
#include "desktop/backends/bundle/source_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace brindle::bundle {
namespace {

namespace fs = std::filesystem;

class SourceFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own name is part of the folder, which keeps tests apart when they run at the
        // same time.
        root_ =
            fs::path(::testing::TempDir()) /
            ("source_folder_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        // The write helper creates no folders, so clips must exist before a file is written into
        // it.
        fs::create_directories(root_ / "clips");
        write("bundle.json",
              R"({"name":"story_1_fox","objects":[{"name":"story_1_fox","prefab":"story.json"}]})");
        write("story.json", R"({"components":[{"type":"Clips","fields":{"Clip":"clips/story.ogg"}}]})");
        write("clips/story.ogg", "OggS story");
    }
    // Opening the stream truncates an existing file, which lets a test replace bundle.json by
    // writing it again.
    void write(const fs::path& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

    fs::path root_;
};

TEST_F(SourceFolder, TakesEveryFileButTheDescriptionUnderItsRelativePath) {
    const auto source = loadSourceFolder(root_);
    ASSERT_TRUE(source) << source.error().describe();
    EXPECT_EQ(source.value().name, "story_1_fox");
    ASSERT_EQ(source.value().objects.size(), 1u);
    EXPECT_EQ(source.value().objects[0].prefab, "story.json");
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : source.value().files) paths.push_back(path);
    // The paths are relative to the root, use forward slashes and come in path order. The
    // description itself is left out.
    EXPECT_EQ(paths, (std::vector<std::string>{"clips/story.ogg", "story.json"}));
}

TEST_F(SourceFolder, RefusesASymbolicLinkThatCouldPullInOutsideFiles) {
    // The link has an ordinary clip name, so only its file type gives it away. Creating it does
    // not need the target to exist.
    fs::create_symlink("/etc/hostname", root_ / "clips" / "link.ogg");
    const auto source = loadSourceFolder(root_);
    ASSERT_FALSE(source);
    EXPECT_EQ(source.error().entry, "clips/link.ogg");
    EXPECT_NE(source.error().message.find("symbolic link"), std::string::npos);
}

TEST_F(SourceFolder, RefusesAMissingOrMalformedDescription) {
    // Valid JSON, but its object lacks a prefab.
    write("bundle.json", R"({"name":"x","objects":[{"name":"x"}]})");
    EXPECT_FALSE(loadSourceFolder(root_));
    fs::remove(root_ / "bundle.json");
    const auto source = loadSourceFolder(root_);
    ASSERT_FALSE(source);
    EXPECT_EQ(source.error().entry, "bundle.json");
    EXPECT_FALSE(loadSourceFolder(root_ / "absent"));
}

}  // namespace
}  // namespace brindle::bundle
