#pragma once
// PlayerPrefs: the player's key-value preference store (integers, floats, strings).
//
// Reads and writes work on an in-memory copy that is loaded from disk on first use;
// Save writes every change since the last successful Save in one SQLite transaction,
// so a crash at any moment leaves either the previous or the new saved state. The
// database lives in Application::persistentDataPath() as kFileName (WAL journal, one
// table `prefs` of key, kind and value).
//
// Nothing is lost quietly:
// - a file that is not a database, is damaged, or is a database of another shape (a
//   foreign `prefs`, other tables or views) is moved aside under a name of its own
//   (kFileName + ".damaged-<UTC time>", with "-2", "-3"... when taken; an error is
//   logged) and the store starts empty;
// - a store that cannot be opened (locked by another process, read-only folder, disk
//   full) logs an error once; the game keeps running on the in-memory copy, every Save
//   tries the open again, and when it opens its entries are read before anything is
//   written: an entry changed meanwhile has its stored value kept aside under
//   "<key>.unread-<UTC time>", since nobody ever read it;
// - a row whose value is not of its recorded kind (or of no known kind) stays as it is
//   on disk and reads as absent through the typed getters; StoredText still gives it;
// - a Save that fails logs its error once, not again for the same failure until
//   something changed or a save succeeded.
// Main thread only.

#include <optional>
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

    // The value under `key` as text whatever its kind (numbers in decimal, an
    // unreadable row's value as stored); nullopt when there is none.
    static std::optional<std::string> StoredText(const std::string& key);
    // Whether the stored entries have been read into memory. False while the database
    // could not be opened: reads then answer only what this run set.
    static bool IsStoreRead();
    // Tries to open the database now if its entries have not been read yet; answers
    // IsStoreRead.
    static bool RetryOpen();
    // Whether something set or deleted is not on disk yet: the last Save failed, or
    // the database never opened.
    static bool HasUnsavedChanges();
    // `prefix` followed by the UTC time, with "-2", "-3"... added while an entry of
    // that name exists: a name for keeping something aside that overwrites nothing.
    static std::string FreeKey(const std::string& prefix);

    // Saves, then closes the database cleanly (its journal checkpointed into the main
    // file), keeping the in-memory copy; the next use reopens it. For quit and pause.
    // False when the save failed.
    static bool Flush();

    // Whether each Save waits until the disk holds what it wrote (the default). A store
    // that is thrown away after the run (a headless run's scratch folder) turns it off:
    // the same rows are written, only not forced to the disk before Save returns.
    static void SetDurable(bool durable);

    // The database file the store uses (or will use) in the data folder.
    static std::string StorePath();
    // Closes the database and forgets the in-memory copy, unsaved changes included; the
    // next use opens the store of the current data folder. Also run by
    // Runtime::Reset.
    static void Close();
};

}  // namespace Engine
