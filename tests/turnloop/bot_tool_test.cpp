// The level bot end to end: one report line per level, the flag for a level it
// cannot win, and the exit code that tells a script so.
#include <gtest/gtest.h>

#include <string>

#include "support/run_command.h"
#include "support/test_env.h"

namespace {

struct BotRun {
    int exitCode = -1;
    std::string text;
};

BotRun RunBot(const std::string& args) {
    auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-bot") + " " + args +
                                     " 2>/dev/null");
    return {r.exitCode, r.output};
}

TEST(BotToolTest, ReportsEachCatalogueLevelItPlays) {
    BotRun run = RunBot("--levels 2-3 --seeds 2");
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_NE(run.text.find("level 2 "), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("level 3 "), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("win 100.0% (2/2)"), std::string::npos) << run.text;
}

// A board with one column, one visible row and objectives far beyond the budget:
// no policy can win it, and the bot says so.
TEST(BotToolTest, FlagsALevelNobodyCanWin) {
    BotRun run = RunBot("--document " + TestSupport::FixturePath("scenarios/unwinnable.json") +
                        " --seeds 2");
    EXPECT_EQ(run.exitCode, 3) << run.text;
    EXPECT_NE(run.text.find("win   0.0% (0/2)"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("hard to win"), std::string::npos) << run.text;
}

}  // namespace
