#include "desktop/bindings/settings/sqlite_settings.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "base/log.hpp"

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
    // Runs SQL on the file through a connection of its own, as another program would.
    void exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }
    std::string bytes() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// Collects the log's lines while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    ~LogCapture() { setLogSink(previous); }
    bool has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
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

// A data folder named like an SQLite URI is a folder like any other: its query neither makes the
// store read-only nor opens it in memory, and the file lands where the name says.
TEST_F(SqliteSettingsTest, APathThatLooksLikeAUriIsAPlainFileName) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (const char* folder : {"file:data?mode=ro", "file:data?mode=memory", "file:"}) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directories(folder);
        const std::string relative = std::string(folder) + "/settings.db";
        {
            auto s = SqliteSettings::open(relative);
            ASSERT_TRUE(s) << s.error().message;
            s.value()->setInt("kept", 7);
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / relative));
        auto again = SqliteSettings::open(relative);
        ASSERT_TRUE(again) << again.error().message;
        EXPECT_EQ(again.value()->getInt("kept", 0), 7);
    }
    std::filesystem::current_path(previous);
}

// A file this program did not write the way it writes: each row it would not have written is
// skipped with a log line naming why, and the rest load.
TEST_F(SqliteSettingsTest, RowsOfTheWrongShapeAreSkippedAndLogged) {
    exec(
        "CREATE TABLE settings (key TEXT, kind INTEGER, text_value TEXT, int_value INTEGER);"
        "INSERT INTO settings VALUES (NULL, 0, 'no key', NULL), (x'00ff', 0, 'blob key', NULL),"
        "  ('nullText', 0, NULL, NULL), ('nullInt', 1, NULL, NULL), ('blobInt', 1, NULL, x'01'),"
        "  ('wordInt', 1, NULL, 'twelve'), ('realInt', 1, NULL, 1.5), ('oddKind', 7, 'a', 1),"
        "  ('textKind', 'one', 'a', 1), ('big', 1, NULL, 99999999999), ('huge', 1, NULL, "
        "4611686018427387904),"
        "  ('low', 1, NULL, -2147483649), ('good', 0, 'fine', NULL), ('min', 1, NULL, -2147483648),"
        "  ('max', 1, NULL, 2147483647);");
    LogCapture log;
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->entries(),
              (std::map<std::string, SettingValue>{
                  {"good", std::string("fine")}, {"min", -2147483647 - 1}, {"max", 2147483647}}));
    EXPECT_EQ(log.lines.size(), 12u);
    EXPECT_TRUE(log.has("its key is not text"));
    EXPECT_TRUE(log.has("key 'big': the whole number 99999999999 is outside a setting's range"));
    EXPECT_TRUE(log.has("key 'huge': the whole number 4611686018427387904"));
}

// What the store refuses to open, and why, as the player is told.
TEST_F(SqliteSettingsTest, AnUnusableFileIsRefusedWithItsCause) {
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // returns the path to open
        SettingsStoreProblem problem;
        const char* says;
    };
    const Case cases[] = {
        {"garbage",
         [this] {
             std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
             return path;
         },
         SettingsStoreProblem::Damaged, "file is not a database"},
        {"folder",
         [this] {
             std::filesystem::create_directories(path);
             return path;
         },
         SettingsStoreProblem::Damaged, "unable to open"},
        {"foreign",
         [this] {
             exec(
                 "CREATE TABLE settings (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO settings VALUES (1, "
                 "'x');");
             return path;
         },
         SettingsStoreProblem::Damaged, "a 'settings' table of another program"},
        {"fewer columns",
         [this] {
             exec("CREATE TABLE settings (key TEXT, kind INTEGER, text_value TEXT);");
             return path;
         },
         SettingsStoreProblem::Damaged, "a 'settings' table of another program"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string target = c.prepare();
        std::string before = std::filesystem::is_regular_file(path) ? bytes() : "";
        auto s = SqliteSettings::open(target);
        ASSERT_FALSE(s) << c.name;
        EXPECT_EQ(s.error().problem, c.problem) << c.name;
        EXPECT_NE(s.error().message.find(c.says), std::string::npos) << c.name << ": " << s.error().message;
        // Refused means untouched: no table added, no journal mode changed.
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(bytes(), before) << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
    }
}

// A file the user may read but not write: SQLite would quietly open it for reading only. Root
// writes through file modes, so the open runs in a child that gives up root first.
TEST_F(SqliteSettingsTest, AWriteProtectedFileIsRefusedAsReadOnly) {
    exec("CREATE TABLE other (a);");
    const std::string before = bytes();
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        auto s = SqliteSettings::open(path);
        if (s) _exit(2);
        const bool readOnly = s.error().problem == SettingsStoreProblem::ReadOnly &&
                              s.error().message.find("is read-only") != std::string::npos;
        _exit(readOnly ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(dir, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: opened, 1: refused for another cause, 3: could not drop root";
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(fs::exists(path + "-wal"));
}

// A write the disk refuses (here a trigger aborts it, as a full disk would) is logged, and the
// value in memory stays what is stored, so this run and the next see the same.
TEST_F(SqliteSettingsTest, AFailedWriteLeavesTheStoredValue) {
    auto s = open();
    s->setString("language", "turki");
    s->setInt("count", 3);
    exec(
        "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'database or disk is "
        "full'); END;"
        "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'database or disk is "
        "full'); END;"
        "CREATE TRIGGER no_delete BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'database or disk is "
        "full'); END;");
    LogCapture log;
    s->setString("language", "english");
    s->setInt("count", 4);
    s->setString("count", "four");
    s->setInt("fresh", 1);
    s->deleteKey("language");
    s->deleteAll();
    const std::map<std::string, SettingValue> stored{{"language", std::string("turki")}, {"count", 3}};
    EXPECT_EQ(s->entries(), stored);
    EXPECT_TRUE(log.has("cannot write key 'language'"));
    EXPECT_TRUE(log.has("cannot write key 'fresh'"));
    EXPECT_TRUE(log.has("cannot clear"));
    s.reset();
    EXPECT_EQ(open()->entries(), stored);
}

}  // namespace
}  // namespace brindle
