// A process that saves the player record in a loop is killed with SIGKILL at random
// moments, many times over; after each kill the store must hold a complete record
// from one of its saves: never garbage, never the defaults, never going back.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "flow/player_secret.h"
#include "flow/storage/player_prefs_module.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of its standard output
};

Child SpawnSaver(const std::string& dataDir) {
    Child child;
    int fds[2];
    if (pipe(fds) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string tool = TestSupport::BinaryPath("wobble-save-stress");
    std::vector<std::string> args = {tool, "--data-dir", dataDir, "--seconds", "20"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.out = fds[0];
    return child;
}

// Waits (bounded) until the child says its first save is on disk.
bool WaitReady(const Child& child) {
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{child.out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[64];
        ssize_t n = read(child.out, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("ready") != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(SaveCrashTest, EveryKillLeavesACompleteRecordFromOneOfTheSaves) {
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(false);
    TestSupport::TempDir dir;
    Engine::Application::SetPersistentDataPath(dir.str());
    TestSupport::UseShippedSecuritySettings();
    Tavo::JsonDotNetModule storeJson;
    Tavo::SecurePlayerPrefsModule secureStore(storeJson);
    Tavo::IDataService& secure = secureStore;

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayMs(0, 40);
    int lastLevel = 1;
    const int kills = 40;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = SpawnSaver(dir.str());
        ASSERT_GT(child.pid, 0) << "cannot start " << TestSupport::BinaryPath("wobble-save-stress");
        bool ready = WaitReady(child);
        if (ready) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        close(child.out);
        ASSERT_TRUE(ready) << "the saver never reported its first save";

        Engine::PlayerPrefs::Close();  // read the file afresh, as the next run would
        ASSERT_TRUE(secure.HasKey("PlayerData"));
        Tavo::PlayerSecret record;
        ASSERT_NO_THROW(record = secure.GetObject<Tavo::PlayerSecret>("PlayerData", {}));
        EXPECT_GT(record.level, lastLevel);  // every child saved at least once
        EXPECT_EQ(record.gold, record.level * 7);
        const std::string* check = record.dictUserVersion.Find("check");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(*check, std::to_string(record.level));
        const std::string* pad = record.dictUserVersion.Find("pad63");
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(*pad, std::to_string(record.level * 1000 + 63));
        lastLevel = record.level;
        Engine::PlayerPrefs::Close();
    }
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(true);
}
