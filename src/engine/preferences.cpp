// Sections: in-memory state - SQLite helpers - opening (and moving a damaged file
// aside) - saving - public operations.
#include "engine/preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

#include "engine/application.h"
#include "engine/host_platform.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace Engine {
namespace {

// ---- In-memory state -------------------------------------------------------------

using Value = std::variant<int, float, std::string>;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

struct Store {
    bool loaded = false;    // the in-memory copy reflects the file (or a fresh store)
    sqlite3* db = nullptr;  // open database, or null while unavailable
    std::string path;       // file of the open (or last tried) database
    std::map<std::string, Value> values;
    // Changes since the last successful Save: a value to write, or nullopt to delete.
    std::map<std::string, std::optional<Value>> pending;
    bool pendingDeleteAll = false;
    bool resetHookAdded = false;
};

Store& S() {
    static Store s;
    return s;
}

// ---- SQLite helpers --------------------------------------------------------------

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(" (") + msg + ")";
    }
    return text;
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a one-row text query ("PRAGMA ..."); rc is set, the text returned.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
    Statement st;
    rc = sqlite3_prepare_v2(db, sql, -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return {};
    rc = sqlite3_step(st.stmt);
    if (rc != SQLITE_ROW) return {};
    rc = SQLITE_OK;
    const unsigned char* text = sqlite3_column_text(st.stmt, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// ---- Opening ---------------------------------------------------------------------

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

enum class OpenResult { Ok, Damaged, Failed };

// Opens `path`, sets the journal, makes the table and reads every row into `rows`.
OpenResult TryOpen(const std::string& path, sqlite3*& out, std::map<std::string, Value>& rows,
                   std::string& error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        error = ErrorText(db, code);
        sqlite3_close_v2(db);  // statements still open are finalised by their owners
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    std::string mode = QueryText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        error = "the WAL journal is not available (journal mode " + mode + ")";
        sqlite3_close(db);
        return OpenResult::Failed;
    }
    if ((rc = Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    std::string check = QueryText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        error = "integrity check failed: " + check;
        sqlite3_close(db);
        return OpenResult::Damaged;
    }
    rc = Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) {
        // A read-only file still lets us read what is there.
        if ((rc & 0xff) != SQLITE_READONLY) return fail(rc);
    }
    Statement st;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 0)));
        switch (sqlite3_column_int(st.stmt, 1)) {
            case kInt:
                rows[key] = static_cast<int>(sqlite3_column_int64(st.stmt, 2));
                break;
            case kFloat:
                rows[key] = static_cast<float>(sqlite3_column_double(st.stmt, 2));
                break;
            case kString: {
                const unsigned char* text = sqlite3_column_text(st.stmt, 2);
                rows[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                        static_cast<std::size_t>(sqlite3_column_bytes(st.stmt, 2)));
                break;
            }
            default:
                Debug::LogWarning("Preferences: ignoring key " + key + " of unknown kind");
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    out = db;
    return OpenResult::Ok;
}

// Moves the damaged file (and its journal) aside; true when the path is free again.
bool MoveAside(const std::string& path, std::string& movedTo) {
    namespace fs = std::filesystem;
    movedTo = path + ".damaged-" + UtcStamp();
    std::error_code ec;
    fs::rename(path, movedTo, ec);
    if (ec && fs::exists(path)) return false;
    fs::rename(path + "-wal", movedTo + "-wal", ec);
    fs::remove(path + "-shm", ec);  // only a cache of the journal's index
    return true;
}

// Opens the database of the data folder if it is not open yet and merges its rows
// under the in-memory changes. False when it is unavailable (already logged).
bool EnsureOpen() {
    Store& s = S();
    if (!s.resetHookAdded) {
        s.resetHookAdded = true;
        Runtime::AddResetHook([] { PlayerPrefs::Close(); });
    }
    if (s.db) return true;
    s.path = PlayerPrefs::StorePath();
    std::map<std::string, Value> rows;
    std::string error;
    OpenResult result = TryOpen(s.path, s.db, rows, error);
    if (result == OpenResult::Damaged) {
        std::string movedTo;
        if (!MoveAside(s.path, movedTo)) {
            Debug::LogError("Preferences file " + s.path + " is damaged (" + error +
                            ") and could not be moved aside; keeping preferences in memory");
            s.loaded = true;
            return false;
        }
        Debug::LogError("Preferences file " + s.path + " is damaged (" + error + "); moved it to " +
                        movedTo + " and started with an empty store");
        rows.clear();
        result = TryOpen(s.path, s.db, rows, error);
    }
    if (result != OpenResult::Ok) {
        if (!s.loaded)
            Debug::LogError("Cannot open preferences " + s.path + ": " + error +
                            "; keeping preferences in memory until a save succeeds");
        s.db = nullptr;
        s.loaded = true;
        return false;
    }
    if (!s.loaded) {
        s.values = std::move(rows);
    } else if (!s.pendingDeleteAll) {
        // Opened late (it was unavailable before): what is on disk and was not changed
        // since stays.
        for (auto& [key, value] : rows)
            if (!s.pending.count(key)) s.values.emplace(key, std::move(value));
    }
    s.loaded = true;
    return true;
}

void EnsureLoaded() {
    if (!S().loaded) EnsureOpen();
}

// ---- Saving ----------------------------------------------------------------------

int WriteChanges(sqlite3* db) {
    Store& s = S();
    int rc = SQLITE_OK;
    if (s.pendingDeleteAll && (rc = Exec(db, "DELETE FROM prefs")) != SQLITE_OK) return rc;
    Statement upsert, remove;
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)",
                            -1, &upsert.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &remove.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const auto& [key, change] : s.pending) {
        sqlite3_stmt* st = change ? upsert.stmt : remove.stmt;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (change) {
            if (const int* i = std::get_if<int>(&*change)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int64(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&*change)) {
                sqlite3_bind_int(st, 2, kFloat);
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(*change);
                sqlite3_bind_int(st, 2, kString);
                sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if ((rc = sqlite3_step(st)) != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
}

void Change(const std::string& key, std::optional<Value> value) {
    EnsureLoaded();
    Store& s = S();
    if (value)
        s.values[key] = *value;
    else
        s.values.erase(key);
    s.pending[key] = std::move(value);
}

template <class T>
const T* Find(const std::string& key) {
    EnsureLoaded();
    auto it = S().values.find(key);
    return it == S().values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

// ---- Public operations -----------------------------------------------------------

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Change(key, Value(value));
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Change(key, Value(value));
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Change(key, Value(value));
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : defaultValue;
}
bool PlayerPrefs::HasKey(const std::string& key) {
    EnsureLoaded();
    return S().values.count(key) != 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Change(key, std::nullopt);
}
void PlayerPrefs::DeleteAll() {
    EnsureLoaded();
    Store& s = S();
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (!EnsureOpen()) {
        Debug::LogError("Preferences not saved: " + s.path + " is unavailable");
        return false;
    }
    if (s.pending.empty() && !s.pendingDeleteAll) return true;
    int rc = Exec(s.db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = WriteChanges(s.db);
    if (rc == SQLITE_OK) rc = Exec(s.db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string error = ErrorText(s.db, rc);
        if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
        Debug::LogError("Preferences not saved to " + s.path + ": " + error +
                        "; keeping the changes for the next save");
        if (IsDamage(rc)) {
            // Reopen next time, which moves the damaged file aside; everything in
            // memory is written to the fresh store.
            sqlite3_close(s.db);
            s.db = nullptr;
            for (const auto& [key, value] : s.values)
                s.pending[key] = value;
            s.pendingDeleteAll = true;
        }
        return false;
    }
    s.pending.clear();
    s.pendingDeleteAll = false;
    HostPlatform::FlushPersistentFiles();
    return true;
}

std::string PlayerPrefs::StorePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / kFileName).string();
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.loaded = false;
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = false;
}

}  // namespace Engine
