// The settings store kept in one SQLite database file in the persistent data folder.
//
// Every write is its own transaction (SQLite's journal makes it atomic), so a process killed
// at any point leaves the store as it was before or after the write, never half-written. The
// values are also kept in memory, so reads never touch the disk.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "platform/settings.hpp"

struct sqlite3;

namespace brindle {

class SqliteSettings : public SettingsStore {
  public:
    // Opens (or creates) the store; an error when the file cannot be used.
    static Result<std::unique_ptr<SqliteSettings>> open(const std::string& path);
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
    Status<> loadAll();

    sqlite3* db_;
    MemorySettings cache_;
};

}  // namespace brindle
