// Replays: a level played headless with the recorder on is saved as a replay that
// the scenario runner plays back to the same board; a replay of another version of
// the level, or one that no longer reaches its board, says so.
#include "app/replay_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

using Tavo::Features::Common::HelperType;
using Tavo::Features::GamePlay::HeadlessLevel;
using Tavo::Modules::ReplayRecorder;

// One thing a player does while recording: drop into a column, use a booster, wait
// for the board to rest, or let frames pass (a player thinking).
struct Step {
    enum Kind { Drop, Booster, Still, Idle } kind;
    int value = 0;
};
Step DropAt(int column) {
    return {Step::Drop, column};
}
Step Use(HelperType helper) {
    return {Step::Booster, static_cast<int>(helper)};
}
const Step kStill{Step::Still};
Step Idle(int frames) {
    return {Step::Idle, frames};
}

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
    // Plays a shipped level as `steps` say and saves its replay.
    nlohmann::json Record(int levelNumber, std::uint32_t seed, const std::vector<Step>& steps) {
        HeadlessLevel level({}, /*boardLooks=*/true);
        Engine::Random::InitState(seed);
        level.Load(levelNumber);
        for (const Step& step : steps) {
            switch (step.kind) {
                case Step::Drop:
                    EXPECT_TRUE(level.Drop(step.value)) << "drop " << step.value;
                    break;
                case Step::Booster:
                    level.UseBooster(static_cast<HelperType>(step.value));
                    break;
                case Step::Still:
                    EXPECT_TRUE(level.RunUntilStill());
                    break;
                case Step::Idle:
                    level.Step(step.value);
                    break;
            }
        }
        EXPECT_TRUE(level.RunUntilStill());
        std::string error;
        const auto path = ReplayRecorder::instance->SaveCurrent(error);
        EXPECT_FALSE(path.empty()) << error;
        std::ifstream in(path);
        return nlohmann::json::parse(in);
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

// The player's timing differs from the replay's (it drops as soon as it can), so a
// booster has to land on the same board however long the player waited, and a
// shuffle has to land the same way whatever else drew from the shared generator.
TEST_F(ReplayTest, BoostersReplayToTheSameBoardWheneverTheyWereUsed) {
    using H = HelperType;
    struct Case {
        const char* what;
        int level;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"every booster on a resting board after a pause",
         12,
         {DropAt(0),
          DropAt(2),
          DropAt(4),
          kStill,
          Idle(45),
          Use(H::Shuffle),
          kStill,
          DropAt(1),
          kStill,
          Idle(20),
          Use(H::RainbowBlock),
          DropAt(3),
          kStill,
          Idle(7),
          Use(H::AddMoves),
          DropAt(2),
          kStill,
          Idle(30),
          Use(H::RemoveLines),
          DropAt(0),
          kStill,
          Idle(3),
          Use(H::Shuffle)}},
        {"boosters while a drop still falls",
         12,
         {DropAt(0), DropAt(2), Use(H::Shuffle), DropAt(4), Idle(2), Use(H::RainbowBlock),
          DropAt(1), Use(H::RemoveLines), DropAt(3), Idle(10), Use(H::Shuffle), DropAt(2)}},
        {"shuffles back to back, then drops",
         7,
         {DropAt(1), DropAt(3), kStill, Use(H::Shuffle), Use(H::Shuffle), kStill, Idle(60),
          Use(H::Shuffle), DropAt(0), DropAt(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const nlohmann::json replay = Record(c.level, 7, c.steps);
        int shuffles = 0;
        for (const auto& action : replay["actions"])
            shuffles += action.value("booster", "") == "Shuffle";
        ASSERT_GT(shuffles, 0);
        auto played = Replay(replay);
        EXPECT_EQ(played.exitCode, 0) << played.output;
        EXPECT_THAT(played.output, ::testing::HasSubstr("the replay ended on the recorded board"));
    }
}

TEST_F(ReplayTest, ShufflesPlayAsRecordedAndOlderFilesStillPlay) {
    using H = HelperType;
    const nlohmann::json replay = Record(
        7, 3, {DropAt(1), DropAt(3), DropAt(0), kStill, Idle(45), Use(H::Shuffle), DropAt(2)});
    // The player's pause before the shuffle is kept: wait for rest, then as long again.
    const auto& actions = replay["actions"];
    const auto shuffleAt =
        std::find(actions.begin(), actions.end(), nlohmann::json{{"booster", "Shuffle"}}) -
        actions.begin();
    ASSERT_GE(shuffleAt, 2);
    EXPECT_EQ(actions[shuffleAt - 2], (nlohmann::json{{"untilStill", true}}));
    EXPECT_EQ(actions[shuffleAt - 1], (nlohmann::json{{"wait", 0.75}}));
    EXPECT_EQ(replay["replay"]["frames"].size(), actions.size() - 1) << "all but the final wait";
    const auto& moves = replay["replay"]["shuffles"].at(0);
    ASSERT_GE(moves.size(), 2u);

    // Another outcome than the recorded one ends elsewhere: the replay plays the
    // recorded moves instead of drawing its own.
    nlohmann::json swapped = replay;
    auto& first = swapped["replay"]["shuffles"][0];
    std::swap(first[0]["to"], first[1]["to"]);
    auto elsewhere = Replay(swapped);
    EXPECT_EQ(elsewhere.exitCode, 3) << elsewhere.output;

    // A file saved before shuffles were kept is still played, and says it may differ.
    nlohmann::json older = replay;
    older["replay"].erase("shuffles");
    auto old = Replay(older);
    EXPECT_NE(old.exitCode, 1) << old.output;
    EXPECT_THAT(old.output, ::testing::HasSubstr("saved before shuffles were recorded"));

    nlohmann::json broken = replay;
    broken["replay"]["shuffles"] = {{{{"from", {1}}, {"to", {0, 0}}}}};
    auto refused = Replay(broken);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.output, ::testing::HasSubstr("shuffles hold something that is no shuffle"));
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
