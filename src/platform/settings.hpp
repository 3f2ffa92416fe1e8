// The settings store: small persistent values by key (string or 32-bit integer).
//
// A key holds one value of one type. A missing key reads as the fallback ("" or 0), and so does
// a key of the other type. Writes are seen by later reads at once; when they reach permanent
// storage is the backend's matter (the SQLite backend commits each write as a transaction).
//
// What is installed: the settings slot of the current engine's Services,
// `Engine::current().services().settings()` (the desktop's SQLite store, unless the run keeps
// settings in memory); a fresh engine has a MemorySettings, kept for the engine's life only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"

namespace brindle {

using SettingValue = std::variant<std::string, int32_t>;

// A whole number as a setting's value. Settings hold 32-bit signed integers; a number outside
// that range (from a script, a file, a database) is refused with an error naming it, never cut to
// fit.
Result<int32_t> settingIntFrom(int64_t value);

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual int32_t getInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Every entry, sorted by key (for dumps and tests).
    virtual std::map<std::string, SettingValue> entries() const = 0;

    // Reads the current engine's store.
    static SettingsStore& current();
};

// Keeps the values in memory only; the backend for tests and for runs without a data folder.
class MemorySettings : public SettingsStore {
  public:
    bool hasKey(std::string_view key) const override { return values_.contains(std::string(key)); }
    std::string getString(std::string_view key, std::string_view fallback = "") const override;
    int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
    void setString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    void setInt(std::string_view key, int32_t value) override { values_[std::string(key)] = value; }
    void deleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void deleteAll() override { values_.clear(); }
    std::map<std::string, SettingValue> entries() const override { return values_; }

  private:
    std::map<std::string, SettingValue> values_;
};

}  // namespace brindle
