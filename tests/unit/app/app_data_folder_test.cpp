/*
 * Checks how the application picks its data folder and what folder components are given in an
 * installed run. The fixture builds a small install tree under the temporary folder, and each test
 * calls the functions with paths into it, then changes the tree and calls again. The order within
 * a test matters, because later expectations rely on what earlier steps removed or linked.
 */
#include "app/app_data_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace brindle {
namespace {

namespace fs = std::filesystem;

// A prefix laid out as the package installs it: bin/ and share/brindle/StreamingAssets/.
class AppDataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so the tests of this fixture never work in the same
        // tree; remove_all clears what an interrupted run may have left.
        root_ = fs::temp_directory_path() /
                ("brindle-app-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(bin());
        fs::create_directories(installed() / "StreamingAssets");
        std::ofstream(installed() / "StreamingAssets" / "content.json") << "{}";
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path bin() const { return root_ / "usr" / "bin"; }
    fs::path installed() const { return root_ / "usr" / "share" / "brindle"; }
    // SetUp does not create this folder, so a test can tell whether the code under test did.
    std::string persistent() const { return (root_ / "home" / "brindle").string(); }
    fs::path root_;
};

TEST_F(AppDataFolderTest, TheDataBesideTheExecutableWinsOverTheBuildTree) {
    EXPECT_EQ(defaultAppDataFolder(bin(), "/build"), installed().string());
    // A build tree's executable has no share/brindle beside it, nor has one whose data is gone.
    EXPECT_EQ(defaultAppDataFolder(root_ / "build" / "src" / "app", "/build"), "/build");
    // Only the content goes and share/brindle itself stays, so an empty data folder must not be
    // enough to win.
    fs::remove_all(installed() / "StreamingAssets");
    EXPECT_EQ(defaultAppDataFolder(bin(), "/build"), "/build");
    EXPECT_EQ(defaultAppDataFolder(fs::path(), "/build"), "/build");
}

TEST_F(AppDataFolderTest, ComponentsOfAnInstalledRunGetAFolderOfTheUsersWithTheContentLinked) {
    // Any other data folder (the build tree, an --app-data elsewhere) is used as it is.
    EXPECT_EQ(componentDataPath("/build", bin(), persistent()).value(), "/build");
    // Has to come before the loop below, which does create the folder.
    EXPECT_FALSE(fs::exists(persistent()));

    // The same folder spelled two ways: the second goes through bin/.., so comparing the plain
    // strings would not recognise it as the installed one. The second pass also meets the link
    // made by the first.
    for (const std::string& appData : {installed().string(), (bin() / ".." / "share" / "brindle").string()}) {
        SCOPED_TRACE(appData);
        Result<std::string> own = componentDataPath(appData, bin(), persistent());
        ASSERT_TRUE(own.ok()) << own.error().message;
        EXPECT_EQ(own.value(), persistent() + "/application");
        // exists() follows links, so this holds only if the link leads to the real content.
        EXPECT_TRUE(fs::exists(fs::path(own.value()) / "StreamingAssets" / "content.json"));
    }
    // The install tree still holds its one original entry: nothing was written into it.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(installed()), {}),
              std::vector<fs::path>{installed() / "StreamingAssets"});
}

TEST_F(AppDataFolderTest, ALinkToAnotherInstallIsMendedAndAnythingElseInItsPlaceRefused) {
    const fs::path link = fs::path(persistent()) / "application" / "StreamingAssets";
    fs::create_directories(link.parent_path());
    // The target is never created, so the link dangles as it would after the old install was
    // removed.
    fs::create_directory_symlink(root_ / "old-prefix" / "share" / "brindle" / "StreamingAssets", link);
    ASSERT_TRUE(componentDataPath(installed().string(), bin(), persistent()).ok());
    EXPECT_TRUE(fs::exists(link / "content.json"));

    // Removes the link itself, not the content it points to; a real directory then takes its
    // place, which must be reported rather than replaced.
    fs::remove(link);
    fs::create_directory(link);
    Result<std::string> blocked = componentDataPath(installed().string(), bin(), persistent());
    ASSERT_FALSE(blocked.ok());
    EXPECT_NE(blocked.error().message.find("in the way"), std::string::npos) << blocked.error().message;
}

}  // namespace
}  // namespace brindle
