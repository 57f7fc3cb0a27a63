// Sections: in-memory state - SQLite helpers - opening (checking the shape, moving a
// damaged or foreign file aside) - saving - public operations.
#include "engine/preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/application.h"
#include "engine/host_platform.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace Engine {
namespace {

// ---- In-memory state -------------------------------------------------------------

// A row that holds no value of a known kind: kept exactly as stored, never written.
struct Unreadable {
    std::string text;
    bool operator==(const Unreadable&) const = default;
};
using Value = std::variant<int, float, std::string, Unreadable>;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

struct Store {
    bool loaded = false;    // the in-memory copy is initialised (from the file, or empty)
    bool diskRead = false;  // the file's rows have been read into the in-memory copy
    sqlite3* db = nullptr;  // open database, or null while unavailable or closed
    std::string path;       // file of the open (or last tried) database
    std::map<std::string, Value> values;
    // Changes since the last successful Save: a value to write, or nullopt to delete.
    std::map<std::string, std::optional<Value>> pending;
    bool pendingDeleteAll = false;
    bool resetHookAdded = false;
    // The failure logged last, so that the same one is not logged again and again.
    std::string loggedOpenError;
    std::string loggedSaveError;
    bool changedSinceSaveError = false;
    bool durable = true;  // each Save waits until the disk holds it
};

// Never destroyed, so that destructors running at process exit may still use it.
Store& S() {
    static Store* s = new Store();
    return *s;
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

std::string ColumnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    return std::string(text ? reinterpret_cast<const char*>(text) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

// Runs a one-row text query ("PRAGMA ..."); rc is set, the text returned.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
    Statement st;
    rc = sqlite3_prepare_v2(db, sql, -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return {};
    rc = sqlite3_step(st.stmt);
    if (rc != SQLITE_ROW) return {};
    rc = SQLITE_OK;
    return ColumnText(st.stmt, 0);
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// `base`, or `base` + "-2", "-3"... : the first name `taken` says no to.
template <class Taken>
std::string FirstFreeName(const std::string& base, Taken taken) {
    if (!taken(base)) return base;
    for (int n = 2;; ++n) {
        std::string name = base + "-" + std::to_string(n);
        if (!taken(name)) return name;
    }
}

// ---- Opening ---------------------------------------------------------------------

enum class OpenResult { Ok, Damaged, Failed };

// What a database must hold to be ours: only the `prefs` table (and the index of its
// key), with exactly the columns key (the unique key), kind and value. Empty when it
// is, otherwise what is wrong. `empty` tells a brand-new database.
std::string CheckShape(sqlite3* db, bool& empty, int& rc) {
    empty = false;
    std::set<std::string> objects;
    {
        Statement st;
        rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &st.stmt, nullptr);
        if (rc != SQLITE_OK) return {};
        while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
            objects.insert(ColumnText(st.stmt, 0) + " " + ColumnText(st.stmt, 1));
        if (rc != SQLITE_DONE) return {};
        rc = SQLITE_OK;
    }
    if (objects.empty()) {
        empty = true;
        return {};
    }
    const std::set<std::string> ours = {"table prefs", "index sqlite_autoindex_prefs_1"};
    if (objects != ours) {
        std::string found;
        for (const std::string& o : objects)
            found += (found.empty() ? "" : ", ") + o;
        return "not a preferences store (it holds " + found + ")";
    }
    Statement st;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return {};
    std::string columns;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        columns += (columns.empty() ? "" : ",") + ColumnText(st.stmt, 1);
        if (sqlite3_column_int(st.stmt, 5) != 0) columns += "*";  // part of the primary key
    }
    if (rc != SQLITE_DONE) return {};
    rc = SQLITE_OK;
    if (columns != "key*,kind,value")
        return "not a preferences store (its prefs table has the columns " + columns + ")";
    return {};
}

// Reads one row into `rows`: a value of its recorded kind, otherwise kept unreadable.
void ReadRow(sqlite3_stmt* st, std::map<std::string, Value>& rows) {
    std::string key = ColumnText(st, 0);
    int storage = sqlite3_column_type(st, 2);
    bool kindIsInt = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
    int kind = kindIsInt ? sqlite3_column_int(st, 1) : -1;
    if (kind == kInt && storage == SQLITE_INTEGER) {
        sqlite3_int64 n = sqlite3_column_int64(st, 2);
        if (n >= INT32_MIN && n <= INT32_MAX) {
            rows[key] = static_cast<int>(n);
            return;
        }
    } else if (kind == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        rows[key] = static_cast<float>(sqlite3_column_double(st, 2));
        return;
    } else if (kind == kString && storage == SQLITE_TEXT) {
        rows[key] = ColumnText(st, 2);
        return;
    }
    Debug::LogWarning("Preferences: the value of key " + key +
                      " is not of a kind the store knows; it is kept as it is");
    rows[key] = Unreadable{ColumnText(st, 2)};
}

// Opens `path`, sets the journal, checks (or makes) the table and reads every row
// into `rows`.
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
    auto refuse = [&](std::string why, OpenResult result) {
        error = std::move(why);
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Checked before anything is changed: a file that is not ours is never written.
    std::string check = QueryText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (check != "ok") return refuse("integrity check failed: " + check, OpenResult::Damaged);
    bool empty = false;
    std::string foreign = CheckShape(db, empty, rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (!foreign.empty()) return refuse(foreign, OpenResult::Damaged);
    std::string mode = QueryText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (mode != "wal")
        return refuse("the WAL journal is not available (journal mode " + mode + ")",
                      OpenResult::Failed);
    if ((rc = Exec(db, S().durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF")) !=
        SQLITE_OK)
        return fail(rc);
    if (empty) {
        rc = Exec(db,
                  "CREATE TABLE prefs ("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        if (rc != SQLITE_OK) return fail(rc);
    }
    Statement st;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
        ReadRow(st.stmt, rows);
    if (rc != SQLITE_DONE) return fail(rc);
    out = db;
    return OpenResult::Ok;
}

// Moves the damaged file (and its journal) aside under a name no earlier backup has;
// true when the path is free again.
bool MoveAside(const std::string& path, std::string& movedTo) {
    namespace fs = std::filesystem;
    std::error_code ec;
    movedTo = FirstFreeName(path + ".damaged-" + UtcStamp(), [](const std::string& name) {
        std::error_code e;
        return fs::exists(name, e) || fs::exists(name + "-wal", e);
    });
    fs::rename(path, movedTo, ec);
    if (ec && fs::exists(path)) return false;
    fs::rename(path + "-wal", movedTo + "-wal", ec);
    fs::remove(path + "-shm", ec);  // only a cache of the journal's index
    return true;
}

// Brings the rows of a database opened only now (it was unavailable when the store
// was first used) under the changes made meanwhile. A row that was changed without
// ever being read keeps its stored value under a name of its own.
void MergeLateRows(Store& s, std::map<std::string, Value>& rows) {
    if (s.pendingDeleteAll) return;  // everything stored was meant to go
    const std::string suffix = ".unread-" + UtcStamp();
    std::vector<std::string> keptAside;
    for (auto& [key, value] : rows) {
        auto change = s.pending.find(key);
        if (change == s.pending.end()) {
            s.values.emplace(key, std::move(value));
            continue;
        }
        if (change->second && *change->second == value) continue;
        std::string aside = FirstFreeName(key + suffix, [&](const std::string& name) {
            return rows.count(name) != 0 || s.values.count(name) != 0;
        });
        Value kept = std::holds_alternative<Unreadable>(value)
                         ? Value(std::get<Unreadable>(value).text)
                         : std::move(value);
        s.values[aside] = kept;
        s.pending[aside] = std::move(kept);
        keptAside.push_back(aside);
    }
    if (keptAside.empty()) return;
    std::string names;
    for (const std::string& name : keptAside)
        names += (names.empty() ? "" : ", ") + name;
    Debug::LogError("Preferences " + s.path +
                    " opened only after this run had changed entries it never read; their "
                    "stored values were kept under " +
                    names);
}

void LogOpenError(Store& s, const std::string& message) {
    if (message == s.loggedOpenError) return;
    s.loggedOpenError = message;
    Debug::LogError(message);
}

// Opens the database of the data folder if it is not open yet and reads its rows
// under the in-memory changes. False when it is unavailable (logged once).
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
            LogOpenError(s, "Preferences file " + s.path + " is damaged (" + error +
                                ") and could not be moved aside; keeping preferences in memory");
            s.db = nullptr;
            s.loaded = true;
            return false;
        }
        Debug::LogError("Preferences file " + s.path + " is damaged (" + error + "); moved it to " +
                        movedTo + " and started with an empty store");
        rows.clear();
        result = TryOpen(s.path, s.db, rows, error);
    }
    if (result != OpenResult::Ok) {
        LogOpenError(s, "Cannot open preferences " + s.path + ": " + error +
                            "; keeping preferences in memory, nothing stored is read or "
                            "written until it opens");
        s.db = nullptr;
        s.loaded = true;
        return false;
    }
    s.loggedOpenError.clear();
    if (!s.loaded) {
        s.values = std::move(rows);
    } else if (!s.diskRead) {
        MergeLateRows(s, rows);
    } else if (!s.pendingDeleteAll) {
        // Reopened after a clean close: what is on disk and was not changed since stays.
        for (auto& [key, value] : rows)
            if (!s.pending.count(key)) s.values.emplace(key, std::move(value));
    }
    s.loaded = true;
    s.diskRead = true;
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
        if (change && std::holds_alternative<Unreadable>(*change)) continue;  // stays as stored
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

void LogSaveError(Store& s, const std::string& message) {
    if (message == s.loggedSaveError && !s.changedSinceSaveError) return;
    s.loggedSaveError = message;
    s.changedSinceSaveError = false;
    Debug::LogError(message);
}

void Change(const std::string& key, std::optional<Value> value) {
    EnsureLoaded();
    Store& s = S();
    if (value)
        s.values[key] = *value;
    else
        s.values.erase(key);
    s.pending[key] = std::move(value);
    s.changedSinceSaveError = true;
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
    s.changedSinceSaveError = true;
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (s.diskRead && s.pending.empty() && !s.pendingDeleteAll) return true;  // nothing to write
    if (!EnsureOpen()) {
        LogSaveError(s, "Preferences not saved: " + s.path + " is unavailable");
        return false;
    }
    if (s.pending.empty() && !s.pendingDeleteAll) return true;
    int rc = Exec(s.db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = WriteChanges(s.db);
    if (rc == SQLITE_OK) rc = Exec(s.db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string error = ErrorText(s.db, rc);
        if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
        LogSaveError(s, "Preferences not saved to " + s.path + ": " + error +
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
    s.loggedSaveError.clear();
    HostPlatform::FlushPersistentFiles();
    return true;
}

std::optional<std::string> PlayerPrefs::StoredText(const std::string& key) {
    EnsureLoaded();
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::nullopt;
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, Unreadable>)
                return v.text;
            else
                return std::to_string(v);
        },
        it->second);
}

bool PlayerPrefs::IsStoreRead() {
    EnsureLoaded();
    return S().diskRead;
}

void PlayerPrefs::SetDurable(bool durable) {
    Store& s = S();
    s.durable = durable;
    if (s.db) Exec(s.db, durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
}

bool PlayerPrefs::RetryOpen() {
    if (!S().diskRead) EnsureOpen();
    return S().diskRead;
}

bool PlayerPrefs::HasUnsavedChanges() {
    const Store& s = S();
    return s.loaded && (!s.pending.empty() || s.pendingDeleteAll);
}

std::string PlayerPrefs::FreeKey(const std::string& prefix) {
    EnsureLoaded();
    return FirstFreeName(prefix + UtcStamp(),
                         [](const std::string& name) { return S().values.count(name) != 0; });
}

bool PlayerPrefs::Flush() {
    bool saved = Save();
    Store& s = S();
    if (s.db) {
        // The last connection to close checkpoints the journal into the main file.
        if (sqlite3_close(s.db) != SQLITE_OK) sqlite3_close_v2(s.db);
        s.db = nullptr;
    }
    return saved;
}

std::string PlayerPrefs::StorePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / kFileName).string();
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.loaded = false;
    s.diskRead = false;
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = false;
    s.loggedOpenError.clear();
    s.loggedSaveError.clear();
    s.changedSinceSaveError = false;
}

}  // namespace Engine
