#include "engine/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/temp_dir.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetForTests();
        Debug::SetStderrEnabled(false);
        Application::SetPersistentDataPath(m_dir.str());
        m_listener = Debug::AddListener([this](LogType type, const std::string& message) {
            if (type == LogType::Error) m_errors.push_back(message);
        });
    }
    void TearDown() override {
        Debug::RemoveListener(m_listener);
        Runtime::ResetForTests();
        Debug::SetStderrEnabled(true);
    }
    static void Reopen() { PlayerPrefs::Close(); }
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir.path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    TestSupport::TempDir m_dir;
    std::vector<std::string> m_errors;
    int m_listener = 0;
};

}  // namespace

TEST_F(PreferencesTest, SavedValuesAreReadByTheNextRunAndUnsavedOnesAreNot) {
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", std::string("a\0b", 3));
    PlayerPrefs::SetString("gone", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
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
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("moved it to"), std::string::npos) << m_errors[0];

    auto moved = FilesStartingWith(std::string(PlayerPrefs::kFileName) + ".damaged-");
    ASSERT_EQ(moved.size(), 1u);
    std::ifstream in(moved[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    Reopen();

    PlayerPrefs::SetInt("level", 4);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(m_errors.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);  // the game keeps running on memory
    PlayerPrefs::SetString("name", "jo");

    fs::remove(blocker);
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
    PlayerPrefs::Close();
    fs::rename(PlayerPrefs::StorePath(), saved / PlayerPrefs::kFileName);
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(PlayerPrefs::StorePath() + suffix))
            fs::rename(PlayerPrefs::StorePath() + suffix,
                       (saved / PlayerPrefs::kFileName).string() + suffix);

    // The folder is unavailable at start, then comes back before the save.
    fs::path blocker = m_dir.path() / "late";
    { std::ofstream(blocker) << "x"; }
    Application::SetPersistentDataPath(blocker.string());
    PlayerPrefs::SetInt("shared", 2);
    fs::remove(blocker);
    fs::rename(saved, blocker);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("shared"), 2);
}
