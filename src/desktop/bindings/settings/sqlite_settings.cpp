/*
 * Keeps string and integer settings in one SQLite table, with a copy in cache_. Opening runs in a
 * fixed order: check the columns of an existing table, refuse a read-only database, create the
 * table, then fill cache_ through loadAll. Afterwards reads are answered from cache_ alone, while
 * setters and deletes go to the database first and change cache_ only when that succeeded. Opening
 * problems come back as a SettingsStoreError; later write failures are only logged.
 */
#include "desktop/bindings/settings/sqlite_settings.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <iterator>
#include <utility>

#include "base/log.hpp"

namespace brindle {

namespace {
// checkSchema compares an existing table with kColumns by name, type and order, so the two lists
// change together. IF NOT EXISTS leaves an existing table alone: with a fifth column in both
// lists, stores already on disk would be refused.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"  // 0 string, 1 integer
    "  text_value TEXT,"
    "  int_value INTEGER)";
// These numbers are stored in the kind column, so renumbering them would make loadAll misread or
// skip rows already on disk.
constexpr int kStringKind = 0;
constexpr int kIntKind = 1;

// The columns kSchema makes, by name and declared type, in order.
constexpr std::pair<const char*, const char*> kColumns[] = {
    {"key", "TEXT"}, {"kind", "INTEGER"}, {"text_value", "TEXT"}, {"int_value", "INTEGER"}};

SettingsStoreProblem problemOf(sqlite3* db, int code) {
    // The low byte is the primary result code; extended codes add detail above it.
    // SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xff = 8, which is SQLITE_READONLY.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return SettingsStoreProblem::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return SettingsStoreProblem::ReadOnly;
        default:
            break;
    }
    // Codes such as SQLITE_CANTOPEN do not say why, so the system's last error decides: EACCES
    // gives ReadOnly. Whatever is left counts as Damaged.
    const int err = db ? sqlite3_system_errno(db) : 0;
    if (err == ENOSPC || err == EDQUOT) return SettingsStoreProblem::Full;
    if (err == EACCES || err == EROFS || err == EPERM) return SettingsStoreProblem::ReadOnly;
    return SettingsStoreProblem::Damaged;
}

// Reads the connection's last error, so it must run before the connection is closed or used for
// something else.
SettingsStoreError failure(sqlite3* db, int code, const std::string& path, const std::string& what) {
    return {problemOf(db, code), "cannot " + what + " settings store '" + path +
                                     "': " + (db ? sqlite3_errmsg(db) : "out of memory")};
}

// Whether the file's settings table, if it has one, is ours: one written by another program
// with other columns is left alone rather than read as settings or written over.
Status<SettingsStoreError> checkSchema(sqlite3* db, const std::string& path) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('settings')", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, path, "read");
    size_t n = 0;
    bool ours = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        // A fifth column fails the n test before kColumns is indexed past its end. A table with
        // only the first two columns keeps `ours` true and ends with n = 2, which is why the count
        // is compared again after the loop.
        if (n >= std::size(kColumns) || !name || !type || sqlite3_stricmp(name, kColumns[n].first) != 0 ||
            sqlite3_stricmp(type, kColumns[n].second) != 0)
            ours = false;
        ++n;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failure(db, rc, path, "read");
    // No rows means there is no settings table yet, as in a new file; open creates it afterwards.
    if (n != 0 && (!ours || n != std::size(kColumns)))
        return SettingsStoreError{SettingsStoreProblem::Damaged,
                                  "settings store '" + path +
                                      "' holds a 'settings' table of another program (other columns); "
                                      "it is left as it is"};
    return {};
}
}  // namespace

Result<std::unique_ptr<SqliteSettings>, SettingsStoreError> SqliteSettings::open(const std::string& path) {
    sqlite3* db = nullptr;
    // The path comes from the command line or the environment: SQLite reads a name beginning with
    // "file:" as a URI whose query changes how it opens (mode=ro, vfs=, ...). Led by "./" a relative
    // name is a plain file name again.
    const std::string file = !path.empty() && path.front() != '/' ? "./" + path : path;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    auto fail = [&](SettingsStoreError error) {
        // A failed sqlite3_open_v2 usually still hands back a connection that must be closed;
        // closing null does nothing. The error has copied its message out of db by now.
        sqlite3_close(db);
        return error;
    };
    if (rc != SQLITE_OK) return fail(failure(db, rc, path, "open"));
    // Waits up to two seconds for another connection's lock before giving up with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);
    // Before anything is written: a foreign or corrupt file stays untouched.
    if (Status<SettingsStoreError> schema = checkSchema(db, path); !schema) return fail(schema.error());
    // SQLite falls back to reading only when the file is write-protected; a store that cannot keep
    // what is set is no store.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail({SettingsStoreProblem::ReadOnly, "settings store '" + path + "' is read-only"});
    // WAL keeps readers and the single writer apart and survives a crash mid-write.
    if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                           nullptr)) != SQLITE_OK ||
        (rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(failure(db, rc, path, "prepare"));
    // From here the store owns db. If loadAll fails, the store's destructor closes the connection,
    // so going through fail as well would close it twice.
    std::unique_ptr<SqliteSettings> store(new SqliteSettings(db));
    if (Status<SettingsStoreError> loaded = store->loadAll(); !loaded) return loaded.error();
    return store;
}

SqliteSettings::~SqliteSettings() {
    sqlite3_close(db_);
}

Status<SettingsStoreError> SqliteSettings::loadAll() {
    sqlite3_stmt* st = nullptr;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT key, kind, text_value, int_value FROM settings", -1, &st, nullptr);
    if (rc != SQLITE_OK) return failure(db_, rc, sqlite3_db_filename(db_, "main"), "read");
    int row = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++row;
        auto skip = [&](const std::string& why) {
            logWarning("settings store: row " + std::to_string(row) + " skipped: " + why);
        };
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
            skip("its key is not text");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        // -1 matches neither kind, so a row whose kind is not an integer is skipped by the last
        // branch.
        const int kind = sqlite3_column_type(st, 1) == SQLITE_INTEGER ? sqlite3_column_int(st, 1) : -1;
        if (kind == kIntKind) {
            if (sqlite3_column_type(st, 3) != SQLITE_INTEGER) {
                skip("key '" + key + "' has no whole-number value");
                continue;
            }
            // Read as 64 bits so that an oversized value can be refused: sqlite3_column_int would
            // silently cut 4294967297 down to 1.
            Result<int32_t> v = settingIntFrom(sqlite3_column_int64(st, 3));
            if (!v) {
                skip("key '" + key + "': " + v.error().message);
                continue;
            }
            cache_.setInt(key, v.value());
        } else if (kind == kStringKind) {
            if (sqlite3_column_type(st, 2) != SQLITE_TEXT) {
                skip("key '" + key + "' has no text value");
                continue;
            }
            cache_.setString(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                              static_cast<size_t>(sqlite3_column_bytes(st, 2))));
        } else {
            skip("key '" + key + "' is of no known kind");
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failure(db_, rc, sqlite3_db_filename(db_, "main"), "read");
    return {};
}

// Runs one statement for one key. ?1 is the key; with a value, ?2 to ?4 are its kind, text and
// integer, while a null value binds the key alone, as the DELETE needs. The result is true only
// when the step ends in SQLITE_DONE, and the callers touch cache_ only then.
bool SqliteSettings::execute(const char* sql, std::string_view key, const SettingValue* value) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        logError("settings store: cannot write key '" + std::string(key) + "': " + sqlite3_errmsg(db_));
        return false;
    }
    // The size is passed because a string_view need not end in a zero byte; SQLITE_TRANSIENT makes
    // SQLite take its own copy.
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        if (auto* s = std::get_if<std::string>(value)) {
            sqlite3_bind_int(st, 2, kStringKind);
            sqlite3_bind_text(st, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            sqlite3_bind_null(st, 4);
        } else {
            sqlite3_bind_int(st, 2, kIntKind);
            sqlite3_bind_null(st, 3);
            sqlite3_bind_int64(st, 4, std::get<int32_t>(*value));
        }
    }
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        logError("settings store: cannot write key '" + std::string(key) +
                 "', it keeps its stored value: " + sqlite3_errmsg(db_));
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
// Replaces every value column, so a key can change kind: one stored as the text "loud" and then
// set to 5 ends with kind 1, text_value NULL and int_value 5.
constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, text_value, int_value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text_value = excluded.text_value, "
    "int_value = excluded.int_value";
}

// The memory follows the disk: a value changes there only once it is stored.
void SqliteSettings::setString(std::string_view key, std::string_view value) {
    // The std::string's data pointer is never null, so an empty value is stored as empty text and
    // not as NULL, which loadAll would skip.
    SettingValue v = std::string(value);
    if (execute(kUpsert, key, &v)) cache_.setString(key, value);
}

void SqliteSettings::setInt(std::string_view key, int32_t value) {
    SettingValue v = value;
    if (execute(kUpsert, key, &v)) cache_.setInt(key, value);
}

void SqliteSettings::deleteKey(std::string_view key) {
    // Deleting a key that is not stored also ends in SQLITE_DONE, so it counts as success.
    if (execute("DELETE FROM settings WHERE key = ?1", key, nullptr)) cache_.deleteKey(key);
}

void SqliteSettings::deleteAll() {
    char* msg = nullptr;
    if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, &msg) != SQLITE_OK) {
        logError(std::string("settings store: cannot clear, every value is kept: ") + (msg ? msg : ""));
        sqlite3_free(msg);
        return;
    }
    cache_.deleteAll();
}

}  // namespace brindle
