// Replays: a level played headless with the recorder on is saved as a replay that
// the scenario runner plays back to the same board; a replay of another version of
// the level, or one that no longer reaches its board, says so.
#include "app/replay_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "headless/headless_level.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

using Tavo::Features::GamePlay::HeadlessLevel;
using Tavo::Modules::ReplayRecorder;

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Engine::Application::SetPersistentDataPath(m_dir.str());
        ReplayRecorder::recordingEnabled = true;
    }
    void TearDown() override {
        ReplayRecorder::recordingEnabled = false;
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath("");
    }
    // Plays shipped level 12 with a few drops and saves its replay.
    nlohmann::json RecordLevel12() {
        HeadlessLevel level({}, /*boardLooks=*/true);
        Engine::Random::InitState(99);
        level.Load(12);
        for (int column : {0, 2, 4, 1, 3, 2})
            if (!level.Drop(column)) break;
        EXPECT_TRUE(level.RunUntilStill());
        std::string error;
        const auto path = ReplayRecorder::instance->SaveCurrent(error);
        EXPECT_FALSE(path.empty()) << error;
        EXPECT_EQ(path.parent_path(), ReplayRecorder::ReplayFolder());
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    TestSupport::CommandResult Replay(const nlohmann::json& replay) {
        const auto path = m_dir.path() / "replay.json";
        std::ofstream(path, std::ios::trunc) << replay.dump();
        return TestSupport::RunCommand(TestSupport::BinaryPath("wobble-scenario") + " --replay " +
                                       path.string() + " 2>&1 >/dev/null");
    }
    TestSupport::TempDir m_dir;
};

TEST_F(ReplayTest, AShippedLevelReplaysHeadlessToTheSameBoard) {
    const nlohmann::json replay = RecordLevel12();
    EXPECT_EQ(replay["levelNumber"], 12);
    ASSERT_EQ(replay["actions"].size(), 7u) << "six drops and the final wait";
    EXPECT_EQ(replay["actions"][1], (nlohmann::json{{"drop", 2}}));
    EXPECT_FALSE(replay["replay"]["board"]["nodes"].empty());

    auto same = Replay(replay);
    EXPECT_EQ(same.exitCode, 0) << same.output;
    EXPECT_THAT(same.output, ::testing::HasSubstr("the replay ended on the recorded board"));

    nlohmann::json changed = replay;
    changed["actions"][1] = {{"drop", 3}};
    auto diverged = Replay(changed);
    EXPECT_EQ(diverged.exitCode, 3) << diverged.output;
    EXPECT_THAT(diverged.output, ::testing::HasSubstr("another board than the recorded one"));

    nlohmann::json otherVersion = replay;
    otherVersion["replay"]["documentHash"] = "0123456789abcdef";
    auto refused = Replay(otherVersion);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.output,
                ::testing::HasSubstr("the replay was recorded on another version of level 12"));
}

TEST_F(ReplayTest, OnlyTheNewestReplaysAreKept) {
    {
        HeadlessLevel level({}, false);
        level.Load(3);
        std::string error;
        for (int i = 0; i < ReplayRecorder::kKeptReplays + 3; ++i)
            ASSERT_FALSE(ReplayRecorder::instance->SaveCurrent(error).empty()) << error;
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ReplayRecorder::ReplayFolder()))
        files += entry.path().extension() == ".json";
    EXPECT_EQ(files, ReplayRecorder::kKeptReplays);
}

}  // namespace
