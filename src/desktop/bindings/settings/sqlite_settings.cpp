#include "desktop/bindings/settings/sqlite_settings.hpp"

#include <sqlite3.h>

#include "base/log.hpp"

namespace brindle {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"  // 0 string, 1 integer
    "  text_value TEXT,"
    "  int_value INTEGER)";
}  // namespace

Result<std::unique_ptr<SqliteSettings>> SqliteSettings::open(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Error failure{"cannot open settings store '" + path +
                      "': " + (db ? sqlite3_errmsg(db) : "out of memory")};
        sqlite3_close(db);
        return failure;
    }
    sqlite3_busy_timeout(db, 2000);
    char* msg = nullptr;
    // WAL keeps readers and the single writer apart and survives a crash mid-write.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, &msg) !=
            SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
        Error failure{"cannot prepare settings store '" + path + "': " + (msg ? msg : "unknown error")};
        sqlite3_free(msg);
        sqlite3_close(db);
        return failure;
    }
    std::unique_ptr<SqliteSettings> store(new SqliteSettings(db));
    if (Status<> loaded = store->loadAll(); !loaded) return loaded.error();
    return store;
}

SqliteSettings::~SqliteSettings() {
    sqlite3_close(db_);
}

Status<> SqliteSettings::loadAll() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, text_value, int_value FROM settings", -1, &st, nullptr) !=
        SQLITE_OK)
        return Error{std::string("cannot read settings: ") + sqlite3_errmsg(db_)};
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (sqlite3_column_int(st, 1) == 1) {
            int64_t v = sqlite3_column_int64(st, 3);
            cache_.setInt(key, static_cast<int32_t>(v));
        } else {
            const unsigned char* t = sqlite3_column_text(st, 2);
            cache_.setString(key, t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    return {};
}

bool SqliteSettings::execute(const char* sql, std::string_view key, const SettingValue* value) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        logError(std::string("settings store: ") + sqlite3_errmsg(db_));
        return false;
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        if (auto* s = std::get_if<std::string>(value)) {
            sqlite3_bind_int(st, 2, 0);
            sqlite3_bind_text(st, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            sqlite3_bind_null(st, 4);
        } else {
            sqlite3_bind_int(st, 2, 1);
            sqlite3_bind_null(st, 3);
            sqlite3_bind_int64(st, 4, std::get<int32_t>(*value));
        }
    }
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        logError("settings store: cannot write key '" + std::string(key) + "': " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool SqliteSettings::hasKey(std::string_view key) const {
    return cache_.hasKey(key);
}
std::string SqliteSettings::getString(std::string_view key, std::string_view fallback) const {
    return cache_.getString(key, fallback);
}
int32_t SqliteSettings::getInt(std::string_view key, int32_t fallback) const {
    return cache_.getInt(key, fallback);
}

namespace {
constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, text_value, int_value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text_value = excluded.text_value, "
    "int_value = excluded.int_value";
}

void SqliteSettings::setString(std::string_view key, std::string_view value) {
    SettingValue v = std::string(value);
    cache_.setString(key, value);
    execute(kUpsert, key, &v);
}

void SqliteSettings::setInt(std::string_view key, int32_t value) {
    SettingValue v = value;
    cache_.setInt(key, value);
    execute(kUpsert, key, &v);
}

void SqliteSettings::deleteKey(std::string_view key) {
    cache_.deleteKey(key);
    execute("DELETE FROM settings WHERE key = ?1", key, nullptr);
}

void SqliteSettings::deleteAll() {
    cache_.deleteAll();
    char* msg = nullptr;
    if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, &msg) != SQLITE_OK) {
        logError(std::string("settings store: cannot clear: ") + (msg ? msg : ""));
        sqlite3_free(msg);
    }
}

}  // namespace brindle
