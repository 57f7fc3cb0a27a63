/*
 * Exercises PlayerPrefs against real files in a temporary folder: values live in memory, reach an
 * SQLite file on Save, and are read back after Close as a new run of the game would read them.
 * Several tests put the file or its folder into a bad state first, then check what is kept, what
 * is moved aside and which errors are logged. A second SQLite connection writes contents the store
 * itself would not produce, while the store is closed. Errors are gathered by a log listener, so
 * tests can count them by their text.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/temp_dir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Points the store at the test's own folder and collects error messages. Many tests cause errors
// on purpose, which is why printing to stderr is off while they run and turned back on afterwards.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Debug::SetStderrEnabled(false);
        Application::SetPersistentDataPath(m_dir.str());
        m_listener = Debug::AddListener([this](LogType type, const std::string& message) {
            if (type == LogType::Error) m_errors.push_back(message);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does.
        Debug::RemoveListener(m_listener);
        Runtime::Reset();
        Debug::SetStderrEnabled(true);
    }
    // Only closes. The next access opens the file again, and changes that were never saved are
    // lost, just as between two runs.
    static void Reopen() { PlayerPrefs::Close(); }
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        // Matching by prefix finds backups whose ending can't be known beforehand, and it also
        // finds companion files such as the journal.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir.path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    // Runs SQL on a database file of its own connection, as another program would.
    static void ExecSql(const fs::path& file, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The message belongs to SQLite, so it is copied before being freed. The result is checked
        // last, so that failing SQL still closes the connection.
        std::string text = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }
    int ErrorsContaining(const std::string& text) const {
        int n = 0;
        // Counts messages, not occurrences: one message that holds the text twice adds 1.
        for (const std::string& e : m_errors)
            n += e.find(text) != std::string::npos;
        return n;
    }

    TestSupport::TempDir m_dir;
    std::vector<std::string> m_errors;
    int m_listener = 0;
};

}  // namespace

TEST_F(PreferencesTest, SavedValuesAreReadByTheNextRunAndUnsavedOnesAreNot) {
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetFloat("volume", 0.25f);
    // The length is given because a plain C string would end at the zero byte and store just "a".
    PlayerPrefs::SetString("name", std::string("a\0b", 3));
    PlayerPrefs::SetString("gone", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    // The key is already in the file, so the second save has to remove its row, not merely skip
    // it.
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("level", 8);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 1);
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), std::string("a\0b", 3));
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(PreferencesTest, AKeyOfAnotherKindAnswersTheDefault) {
    PlayerPrefs::SetString("k", "12");
    // The text "12" is not converted to a number: asking for the wrong kind gives the default, as
    // a missing key does.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    PlayerPrefs::SetInt("k", 3);  // a new kind replaces the old value
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
}

TEST_F(PreferencesTest, DeleteAllThenSaveEmptiesTheFileAndKeepsLaterSets) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The wipe and the later set go into the same save, so the wipe must not take "c" with it.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a database, it is a player's only copy";
    { std::ofstream(PlayerPrefs::StorePath(), std::ios::binary) << garbage; }
    // This first access is what opens the damaged file and moves it aside.
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("moved it to"), std::string::npos) << m_errors[0];

    auto moved = FilesStartingWith(std::string(PlayerPrefs::kFileName) + ".damaged-");
    ASSERT_EQ(moved.size(), 1u);
    std::ifstream in(moved[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The backup has to match byte for byte, since it may be the sole copy of the player's data.
    EXPECT_EQ(kept, garbage);

    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

TEST_F(PreferencesTest, AnUnwritableFolderReportsErrorsAndTheNextGoodSaveWritesEverything) {
    // The data folder sits under a plain file, so it cannot be made (this works even
    // when the tests run as root, where permission bits do not stop writes).
    fs::path blocker = m_dir.path() / "blocker";
    { std::ofstream(blocker) << "x"; }
    Application::SetPersistentDataPath((blocker / "data").string());
    // Closing makes the next access use the new folder.
    Reopen();

    PlayerPrefs::SetInt("level", 4);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(m_errors.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);  // the game keeps running on memory
    PlayerPrefs::SetString("name", "jo");

    fs::remove(blocker);
    // "level" was part of the failed save and has not been set since, so it gets to disk only if
    // failed changes stay pending.
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "jo");
}

TEST_F(PreferencesTest, ReopeningLateKeepsWhatWasOnDiskUnderTheNewChanges) {
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::SetInt("shared", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    fs::path saved = m_dir.path() / "saved";
    fs::create_directory(saved);
    // The store is closed before its files are moved from under it.
    PlayerPrefs::Close();
    fs::rename(PlayerPrefs::StorePath(), saved / PlayerPrefs::kFileName);
    // The journal files travel with the database, because committed rows may still be in the
    // journal and not yet in the main file.
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(PlayerPrefs::StorePath() + suffix))
            fs::rename(PlayerPrefs::StorePath() + suffix,
                       (saved / PlayerPrefs::kFileName).string() + suffix);

    // The folder is unavailable at start, then comes back before the save.
    fs::path blocker = m_dir.path() / "late";
    { std::ofstream(blocker) << "x"; }
    // The data path now names a plain file, so the store can't be read and "shared" is set blind.
    Application::SetPersistentDataPath(blocker.string());
    PlayerPrefs::SetInt("shared", 2);
    EXPECT_FALSE(PlayerPrefs::IsStoreRead());
    fs::remove(blocker);
    // The saved folder takes the place of the blocker, under the very path the store was given.
    fs::rename(saved, blocker);
    // This save reads the file first and lays the pending changes over it: "old" stays 1 and
    // "shared" becomes 2.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::IsStoreRead());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("shared"), 2);
    // "shared" was changed without its stored value ever being read: that value stays.
    ASSERT_EQ(ErrorsContaining("shared.unread-"), 1) << testing::PrintToString(m_errors);
    std::string kept;
    // Cuts the backup key out of the error message, from its prefix up to the first comma or
    // space.
    for (const std::string& e : m_errors)
        if (auto at = e.find("shared.unread-"); at != std::string::npos)
            kept = e.substr(at, e.find_first_of(", ", at) - at);
    EXPECT_EQ(PlayerPrefs::GetInt(kept, -1), 1) << kept;
}

// Databases that are not ours: each is moved aside whole and the store starts
// empty in a file of its own; nothing is written into the foreign one.
TEST_F(PreferencesTest, ForeignDatabasesAreMovedAsideLikeDamagedFiles) {
    // Each shape fails in its own way: wrong columns, a view in place of a table, no unique key,
    // no prefs table, and a proper prefs table beside a table that doesn't belong.
    const char* shapes[] = {
        "CREATE TABLE prefs (a TEXT, b TEXT); INSERT INTO prefs VALUES ('x', 'y');",
        "CREATE TABLE data (key TEXT PRIMARY KEY, kind INTEGER, value);"
        "CREATE VIEW prefs AS SELECT * FROM data;",
        "CREATE TABLE prefs (key TEXT, kind INTEGER, value);",  // no unique key
        "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "CREATE TABLE extra (x);",
    };
    for (const char* sql : shapes) {
        SCOPED_TRACE(sql);
        // Also clears the journal and the backup of the previous round, as their names begin the
        // same way. Otherwise the count of one backup below would fail in the second round.
        for (const auto& f : FilesStartingWith(PlayerPrefs::kFileName))
            fs::remove(f);
        m_errors.clear();
        ExecSql(PlayerPrefs::StorePath(), sql);
        std::string before;
        {
            // The bytes are taken before the store first opens the file, to compare with the
            // backup later. The inner block closes the stream before the file is moved.
            std::ifstream in(PlayerPrefs::StorePath(), std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("x"));
        PlayerPrefs::SetInt("fresh", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        ASSERT_EQ(ErrorsContaining("not a preferences store"), 1)
            << testing::PrintToString(m_errors);
        auto moved = FilesStartingWith(std::string(PlayerPrefs::kFileName) + ".damaged-");
        ASSERT_EQ(moved.size(), 1u);
        std::ifstream in(moved[0], std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == before)
            << "the foreign file was changed";
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        // Closes the store again so that the next round can remove its files.
        Reopen();
    }
}

TEST_F(PreferencesTest, BackupsOfTheSameSecondGetNamesOfTheirOwn) {
    // Each round leaves a file with a different number in it, so three different contents at the
    // end prove that no backup overwrote another.
    for (int i = 0; i < 3; ++i) {
        { std::ofstream(PlayerPrefs::StorePath(), std::ios::binary) << "damaged " << i; }
        EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
        Reopen();
    }
    auto moved = FilesStartingWith(std::string(PlayerPrefs::kFileName) + ".damaged-");
    ASSERT_EQ(moved.size(), 3u);
    std::set<std::string> contents;
    for (const auto& f : moved) {
        std::ifstream in(f, std::ios::binary);
        contents.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    EXPECT_EQ(contents.size(), 3u);

    PlayerPrefs::SetInt("backup.a-x", 1);
    std::string first = PlayerPrefs::FreeKey("backup.a-");
    // Setting the key makes the name taken, so the next call with the same prefix has to add "-2".
    PlayerPrefs::SetInt(first, 1);
    std::string second = PlayerPrefs::FreeKey("backup.a-");
    EXPECT_NE(first, second);
    EXPECT_EQ(second, first + "-2");
}

// Rows another version (or a hand edit) left in a kind the store does not know are
// answered as absent by the typed getters, stay on disk untouched, and can still be
// copied out as they are.
TEST_F(PreferencesTest, RowsOfAnUnknownKindStayAsTheyAre) {
    // Saving once creates the table that the raw inserts below need.
    PlayerPrefs::SetInt("ok", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // Three odd rows: a kind the store doesn't know, text labelled as kind 0, and a kind 0 number
    // too large for a 32-bit int.
    ExecSql(PlayerPrefs::StorePath(),
            "INSERT INTO prefs VALUES ('odd', 7, 'kept text');"
            "INSERT INTO prefs VALUES ('mislabelled', 0, 'not a number');"
            "INSERT INTO prefs VALUES ('huge', 0, 99999999999);");
    EXPECT_TRUE(PlayerPrefs::HasKey("odd"));
    EXPECT_EQ(PlayerPrefs::GetString("odd", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("mislabelled", -1), -1);
    // 99999999999 is above 2147483647, so the default is given instead of a cut-off number.
    EXPECT_EQ(PlayerPrefs::GetInt("huge", -1), -1);
    EXPECT_EQ(PlayerPrefs::StoredText("odd"), "kept text");
    EXPECT_EQ(PlayerPrefs::StoredText("mislabelled"), "not a number");
    // Known kinds can be copied out as text too, here the integer 5.
    EXPECT_EQ(PlayerPrefs::StoredText("ok"), "5");
    EXPECT_FALSE(PlayerPrefs::StoredText("absent"));
    // Saving an unrelated key must leave the odd rows as they were.
    PlayerPrefs::SetInt("other", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::StoredText("odd"), "kept text");
    EXPECT_EQ(PlayerPrefs::StoredText("huge"), "99999999999");
}

TEST_F(PreferencesTest, AFailingSaveIsLoggedOncePerChangeAndTheDataFolderErrorOnce) {
    fs::path blocker = m_dir.path() / "blocker";
    { std::ofstream(blocker) << "x"; }
    Application::SetPersistentDataPath((blocker / "data").string());
    Reopen();
    PlayerPrefs::SetInt("level", 4);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());  // the same save point again (the other service)
    // Both saves return false, but nothing changed between them, so the second adds no message.
    // Setting "level" to 5 then allows one more, which makes 2.
    EXPECT_EQ(ErrorsContaining("Preferences not saved"), 1) << testing::PrintToString(m_errors);
    PlayerPrefs::SetInt("level", 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(ErrorsContaining("Preferences not saved"), 2);
    // The cause is logged once across all three failed saves, unlike the message about the save
    // itself.
    EXPECT_EQ(ErrorsContaining("Cannot open preferences"), 1);
    EXPECT_EQ(ErrorsContaining("Cannot create data folder"), 1);
}

// Flush (pause and quit) leaves everything in the main file: it alone, copied
// elsewhere, holds the saved values.
TEST_F(PreferencesTest, FlushCheckpointsTheJournalIntoTheMainFile) {
    PlayerPrefs::SetInt("level", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    // While the store is open, saved rows may sit in this journal, so copying just the main file
    // could miss them.
    EXPECT_TRUE(fs::exists(PlayerPrefs::StorePath() + "-wal"));
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_FALSE(fs::exists(PlayerPrefs::StorePath() + "-wal"));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);  // still in memory

    fs::path copy = m_dir.path() / "copy";
    fs::create_directory(copy);
    // Only the main file is copied, so "level" can be found there only if Flush moved it out of
    // the journal.
    fs::copy_file(PlayerPrefs::StorePath(), copy / PlayerPrefs::kFileName);
    PlayerPrefs::SetInt("later", 1);  // reopens the original on the next save
    ASSERT_TRUE(PlayerPrefs::Save());
    Application::SetPersistentDataPath(copy.string());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
    // "later" was saved to the original after the copy was taken, so its absence proves that the
    // copy is the file being read.
    EXPECT_FALSE(PlayerPrefs::HasKey("later"));
}
