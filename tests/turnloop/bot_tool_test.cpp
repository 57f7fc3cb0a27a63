// The level bot end to end: one report line per level and policy, the flag for a
// level it cannot win, the errors for input it cannot use, and the balance report
// with its flags and exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

struct BotRun {
    int exitCode = -1;
    std::string text;
};

BotRun RunBot(const std::string& args, const std::string& redirect = "2>/dev/null") {
    auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-bot") + " " + args + " " +
                                     redirect);
    return {r.exitCode, r.output};
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BotToolTest, ReportsEachCatalogueLevelItPlaysWithBothPolicies) {
    BotRun run = RunBot("--levels 2-3 --seeds 2 --min-win-rate 0");
    EXPECT_EQ(run.exitCode, 0) << run.text;
    for (const char* line : {"level 2        greedy", "level 2        human-like",
                             "level 3        greedy", "level 3        human-like"})
        EXPECT_NE(run.text.find(line), std::string::npos) << line << "\n" << run.text;
    EXPECT_EQ(run.text.find("level 4 "), std::string::npos) << run.text;
}

// A board with one column, one visible row and objectives far beyond the budget:
// no policy can win it, and the bot says so.
TEST(BotToolTest, FlagsALevelNobodyCanWin) {
    BotRun run = RunBot("--document " + TestSupport::FixturePath("scenarios/unwinnable.json") +
                        " --seeds 2");
    EXPECT_EQ(run.exitCode, 3) << run.text;
    EXPECT_NE(run.text.find("human-like win   0.0% (0/2)"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("hard to win"), std::string::npos) << run.text;
}

TEST(BotToolTest, RefusesInputItCannotUseAndSaysWhy) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--levels 3-1", "the range is empty"},
        {"--levels 0", "the range is empty"},
        {"--levels 9999", "so level 9999 does not exist"},
        {"--levels 150-9999", "so level 9999 does not exist"},
        {"--levels two", "expected all, N or A-B"},
        {"--min-win-rate 2", "--min-win-rate"},
        {"--seeds 0", "--seeds"},
        {"--document " + TestSupport::FixturePath("levels/missing_keys.json"),
         "missing required key"},
        {"--document " + TestSupport::FixturePath("levels/malformed.json"), "malformed JSON"},
        {"--document no_such_level.json", "cannot read no_such_level.json"},
    };
    for (const Case& c : cases) {
        BotRun run = RunBot(c.args, "2>&1");
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_NE(run.exitCode, 3) << c.args << ": an input error is not a flagged level";
        EXPECT_NE(run.text.find(c.says), std::string::npos) << c.args << "\n" << run.text;
        EXPECT_EQ(run.text.find(" win "), std::string::npos) << c.args << ": nothing played";
    }
}

// A small path of twelve levels: level 7 is far harder than the levels around it
// and level 9 cannot be won. The report flags exactly these two and says so in
// its exit code; the page holds the chart and a row per level.
TEST(BotToolTest, BalanceReportFlagsTheUnwinnableLevelAndTheSpike) {
    TestSupport::TempDir out;
    BotRun run = RunBot("--assets " + TestSupport::FixturePath("balance") + " --report " +
                        out.str() + " --seeds 20 --jobs 2");
    EXPECT_EQ(run.exitCode, 3) << run.text;
    EXPECT_NE(run.text.find("flagged: level 7: spike"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("flagged: level 9: unwinnable ("), std::string::npos) << run.text;
    std::size_t flags = 0;
    for (std::size_t at = run.text.find("flagged:"); at != std::string::npos;
         at = run.text.find("flagged:", at + 1))
        ++flags;
    EXPECT_EQ(flags, 2u) << run.text;

    std::string page = ReadFile(out.path() / "index.html");
    std::string chart = ReadFile(out.path() / "chart.svg");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos) << "the page needs no script";
    EXPECT_NE(page.find("2 levels flagged"), std::string::npos);
    EXPECT_NE(page.find("<td>12</td>"), std::string::npos) << "a row per level";
    EXPECT_NE(chart.find("<polyline"), std::string::npos);
}

TEST(BotToolTest, BalanceReportOfASteadyPathExitsZero) {
    TestSupport::TempDir out;
    BotRun run = RunBot("--assets " + TestSupport::FixturePath("balance") + " --levels 1-6 " +
                        "--report " + out.str() + " --seeds 20 --jobs 2");
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_EQ(run.text.find("flagged:"), std::string::npos) << run.text;
}

TEST(BotToolTest, AReportFolderThatCannotBeMadeIsAnError) {
    TestSupport::TempDir out;
    std::ofstream(out.path() / "file") << "x";
    BotRun run =
        RunBot("--levels 2 --seeds 1 --report " + (out.path() / "file/sub").string(), "2>&1");
    EXPECT_EQ(run.exitCode, 1) << run.text;
    EXPECT_NE(run.text.find("cannot make the folder"), std::string::npos) << run.text;
}

}  // namespace
