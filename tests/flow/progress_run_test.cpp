// Two headless runs of the game on one data folder: what the first saves, the
// second reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "flow/player_secret.h"
#include "flow/storage/player_prefs_module.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {
std::string RunGame(const std::string& dataDir, int& exitCode,
                    const std::string& play = "--frames 30", int seed = 1) {
    std::string command = TestSupport::BinaryPath("wobbledrop") + " --headless " + play +
                          " --seed " + std::to_string(seed) + " --data-dir '" + dataDir + "' 2>&1";
    TestSupport::CommandResult r = TestSupport::RunCommand(command);
    exitCode = r.exitCode;
    return r.output;
}
}  // namespace

TEST(ProgressRunTest, TheNextRunReadsWhatThePreviousRunSaved) {
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(false);
    TestSupport::TempDir dir;
    int code = -1;
    std::string first = RunGame(dir.str(), code);
    ASSERT_EQ(code, 0) << first;
    EXPECT_NE(first.find("Player record: level 1, session 1"), std::string::npos) << first;

    // Between the runs, as a level win would: the record moves on to level 2.
    Engine::Application::SetPersistentDataPath(dir.str());
    TestSupport::UseShippedSecuritySettings();
    Tavo::JsonDotNetModule storeJson;
    Tavo::SecurePlayerPrefsModule secureStore(storeJson);
    Tavo::IDataService& secure = secureStore;
    auto record = secure.GetObject<Tavo::PlayerSecret>("PlayerData", {});
    EXPECT_EQ(record.session, 1);
    record.AddLevel();
    secure.SetObject("PlayerData", record);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    Engine::PlayerPrefs::Close();

    std::string second = RunGame(dir.str(), code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_NE(second.find("Player record: level 2, session 2"), std::string::npos) << second;
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(true);
}

// The whole way: the computer wins level 1 in a headless run, the win is saved, and
// the next run starts on level 2.
TEST(ProgressRunTest, AWonLevelIsWhereTheNextRunStarts) {
    TestSupport::TempDir dir;
    int code = -1;
    std::string first = RunGame(dir.str(), code, "--autoplay --frames 1500");
    ASSERT_EQ(code, 0) << first;
    EXPECT_NE(first.find("Level Win"), std::string::npos) << first;
    EXPECT_NE(first.find("Playing level 2"), std::string::npos) << first;

    std::string second = RunGame(dir.str(), code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_NE(second.find("Player record: level 2, session 2"), std::string::npos) << second;
}

// With this seed the second win comes in the very last frame, after that frame's
// update: it must still be in the save the quit makes, and the store is closed
// cleanly (nothing left in the journal).
TEST(ProgressRunTest, AWinInTheLastFrameIsInTheQuitSave) {
    TestSupport::TempDir dir;
    int code = -1;
    std::string first = RunGame(dir.str(), code, "--autoplay --frames 1500", 299);
    ASSERT_EQ(code, 0) << first;
    int wins = 0;
    for (auto at = first.find("Level Win"); at != std::string::npos;
         at = first.find("Level Win", at + 1))
        ++wins;
    ASSERT_GE(wins, 1) << first;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.sqlite3-wal"));

    std::string second = RunGame(dir.str(), code);
    ASSERT_EQ(code, 0) << second;
    EXPECT_NE(second.find("Player record: level " + std::to_string(wins + 1) + ", session 2"),
              std::string::npos)
        << first << second;
}
