// The settings store kept in one SQLite database file in the persistent data folder.
//
// Every write is its own transaction (SQLite's journal makes it atomic), so a process killed
// at any point leaves the store as it was before or after the write, never half-written. The
// values are also kept in memory, so reads never touch the disk; a write the disk refuses is
// logged and leaves the value in memory as it is on disk, so what a run sees is what the next
// run will see.
//
// The file is outside input: a row this program would not have written (a NULL key, a value of
// the wrong type, an integer outside 32 bits) is skipped with a log line, and a table of the same
// name with other columns is refused, the file left as it is.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "platform/settings.hpp"

struct sqlite3;

namespace brindle {

// Why the store cannot be used, as far as the person playing needs to know.
enum class SettingsStoreProblem {
    ReadOnly,  // the file or its folder cannot be written
    Full,      // no space left for it
    Damaged,   // not a settings database: corrupt, another program's table, a folder in its place
};

struct SettingsStoreError {
    SettingsStoreProblem problem;
    std::string message;
};

class SqliteSettings : public SettingsStore {
  public:
    // Opens (or creates) the store; an error when the file cannot be used for reading and
    // writing. `path` may also be an SQLite "file:" URI.
    static Result<std::unique_ptr<SqliteSettings>, SettingsStoreError> open(const std::string& path);
    ~SqliteSettings() override;

    bool hasKey(std::string_view key) const override;
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
    void setString(std::string_view key, std::string_view value) override;
    void setInt(std::string_view key, int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::map<std::string, SettingValue> entries() const override { return cache_.entries(); }

  private:
    explicit SqliteSettings(sqlite3* db) : db_(db) {}
    bool execute(const char* sql, std::string_view key, const SettingValue* value);
    Status<SettingsStoreError> loadAll();

    sqlite3* db_;
    MemorySettings cache_;
};

}  // namespace brindle
