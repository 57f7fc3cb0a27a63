#pragma once
// PlayerPrefs: the player's key-value preference store (integers, floats, strings).
//
// Reads and writes work on an in-memory copy that is loaded from disk on first use;
// Save writes every change since the last successful Save in one SQLite transaction,
// so a crash at any moment leaves either the previous or the new saved state. The
// database lives in Application::persistentDataPath() as kFileName (WAL journal).
//
// Nothing is lost quietly:
// - a file that is not a database or is damaged is moved aside with the time in its
//   name (an error is logged) and the store starts empty;
// - a store that cannot be opened or written (read-only folder, disk full) logs an
//   error; the game keeps running on the in-memory copy and the next Save that
//   succeeds writes everything still unsaved.
// Main thread only.

#include <string>

namespace Engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "preferences.sqlite3";

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // A key holding another kind of value answers the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the changes; false (with an error logged) when they could not be written.
    static bool Save();

    // The database file the store uses (or will use) in the data folder.
    static std::string StorePath();
    // Closes the database and forgets the in-memory copy, unsaved changes included; the
    // next use opens the store of the current data folder. Also run by
    // Runtime::ResetForTests.
    static void Close();
};

}  // namespace Engine
