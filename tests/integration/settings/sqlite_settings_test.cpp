#include "desktop/bindings/settings/sqlite_settings.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace brindle {
namespace {

class SqliteSettingsTest : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("brindle-settings-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path = (dir / "settings.db").string();
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::unique_ptr<SqliteSettings> open() {
        auto s = SqliteSettings::open(path);
        EXPECT_TRUE(s) << s.error().message;
        return s ? std::move(s).value() : nullptr;
    }
};

TEST_F(SqliteSettingsTest, ValuesSurviveReopeningWithTheirTypes) {
    {
        auto s = open();
        s->setString("language", "turki");
        s->setInt("dataCount", 7);
        s->setInt("neg", -2147483647 - 1);
        s->setString("quote", "it's \"odd\" ; DROP TABLE settings; --");
        s->setString("menu", "Brindle");
        s->deleteKey("menu");
    }
    auto s = open();
    EXPECT_EQ(s->getString("language"), "turki");
    EXPECT_EQ(s->getInt("dataCount"), 7);
    EXPECT_EQ(s->getInt("neg"), -2147483647 - 1);
    EXPECT_EQ(s->getString("quote"), "it's \"odd\" ; DROP TABLE settings; --");
    EXPECT_FALSE(s->hasKey("menu"));
    // A key of the other type reads as the missing value.
    EXPECT_EQ(s->getString("dataCount"), "");
    EXPECT_EQ(s->getInt("language", 3), 3);
    s->deleteAll();
    EXPECT_TRUE(open()->entries().empty());
}

TEST_F(SqliteSettingsTest, AProcessKilledWhileWritingLeavesEveryValueWhole) {
    open();  // create the file before the writer starts
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto s = SqliteSettings::open(path).value();
        for (int i = 0;; ++i)
            s->setString("k" + std::to_string(i % 50), std::string(200, static_cast<char>('a' + i % 26)));
    }
    usleep(150000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->entries().empty());
    for (auto& [key, value] : s->entries()) {
        const auto& text = std::get<std::string>(value);
        ASSERT_EQ(text.size(), 200u) << key;
        EXPECT_EQ(text, std::string(200, text[0])) << key;
    }
}

TEST_F(SqliteSettingsTest, AnUnusableFileIsReportedNotCrashedOn) {
    std::filesystem::create_directories(path);  // a folder where the file should be
    auto s = SqliteSettings::open(path);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().message.find(path), std::string::npos);
}

}  // namespace
}  // namespace brindle
