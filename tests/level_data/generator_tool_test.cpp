// wobble-levels generate: a plan of design slots becomes an assets folder whose
// documents, catalogue and overrides all lint clean and play in their bands; bad
// plans and options are refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

// Standard error is merged into the output, so the tests can search for reasons and summaries
// whichever stream the tool writes them to.
TestSupport::CommandResult Tool(const std::string& tool, const std::string& args) {
    return TestSupport::RunCommand(TestSupport::BinaryPath(tool) + " " + args + " 2>&1");
}

// Ten slots, so the catalogue can loop: the tutorial kept, then one slot per
// mechanic (candies, ice, wooden boxes, a tie of four, a colour objective,
// rainbow blocks) and two mixes.
const char* kPlan = R"([
 {"level": 1, "keep": true},
 {"level": 2, "width": 5, "height": 8, "colours": 3, "layout": "stairs", "startRows": 1,
  "jellies": 24, "low": 0.8, "high": 1.0},
 {"level": 3, "width": 5, "height": 8, "colours": 3, "candy": true, "candies": 4,
  "jellies": 10, "low": 0.6, "high": 0.9},
 {"level": 4, "width": 6, "height": 9, "colours": 4, "ice": 3, "iceLevel": 2,
  "layout": "cup", "startRows": 2, "jellies": 16, "low": 0.6, "high": 0.9},
 {"level": 5, "width": 6, "height": 9, "colours": 4, "wood": 2, "woodLevel": 3,
  "layout": "pyramid", "startRows": 2, "jellies": 16, "low": 0.6, "high": 0.9},
 {"level": 6, "width": 6, "height": 9, "colours": 4, "tie": 4, "startRows": 1,
  "layout": "gap", "jellies": 20, "low": 0.6, "high": 0.9},
 {"level": 7, "width": 6, "height": 9, "colours": 4, "colourTargets": 2, "colourAmount": 10,
  "jellies": 0, "low": 0.5, "high": 0.9},
 {"level": 8, "width": 6, "height": 9, "colours": 4, "rainbow": 2, "jellies": 24,
  "low": 0.6, "high": 0.9},
 {"level": 9, "width": 7, "height": 10, "colours": 5, "tie": 3, "ice": 2, "candy": true,
  "candies": 4, "startRows": 2, "jellies": 20, "low": 0.5, "high": 0.8},
 {"level": 10, "width": 7, "height": 10, "colours": 5, "wood": 3, "woodLevel": 2, "ice": 2,
  "iceLevel": 1, "colourTargets": 1, "colourAmount": 12, "jellies": 10, "startRows": 2,
  "low": 0.4, "high": 0.7}
])";

TEST(GeneratorToolTest, APlanBecomesACatalogueThatLintsClean) {
    TestSupport::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(dir.path() / "plan.json") << kPlan;
    const std::string out = (dir.path() / "out").string();
    auto run = Tool("wobble-levels", "generate --plan " + (dir.path() / "plan.json").string() +
                                         " --out " + out + " --seeds 20 --jobs 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Level 1 is kept rather than generated, so the report lines are looked for from level 2 on.
    for (int level = 2; level <= 10; ++level)
        EXPECT_NE(run.output.find("level " + std::to_string(level) + ": human-like"),
                  std::string::npos)
            << run.output;

    // Linting the output folder as assets covers the catalogue and the overrides along with the
    // documents. The count of 10 includes the kept tutorial, and the summary text is matched so
    // that warnings fail the test as well as errors.
    auto lint = Tool("wobble-levels", "--assets " + out + " lint");
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    EXPECT_NE(lint.output.find("checked 10 levels: 0 errors, 0 warnings"), std::string::npos)
        << lint.output;
    // The overrides carry the tie squares and the colour objectives.
    std::ifstream custom(std::filesystem::path(out) / "config/custom_level_config.json");
    // The second, default-built iterator marks the end of the stream, so the whole file is read.
    std::string text((std::istreambuf_iterator<char>(custom)), {});
    // The pattern needs an opening brace after the bracket, so an empty list does not match. It
    // also depends on the writer's line break and its indent of eight spaces; a change of layout
    // there has to be followed here.
    EXPECT_NE(text.find("\"tieSquareData\": [\n        {"), std::string::npos) << text;
    EXPECT_NE(text.find("\"jellyType\""), std::string::npos) << text;

    // The folder plays: every generated level is won by the human-like player.
    auto bot = Tool("wobble-bot", "--assets " + out +
                                      " --levels 2-10 --seeds 10 --policy "
                                      "human-like --min-win-rate 0.1");
    // The required rate of 0.1 is one win in ten seeds, well under the lowest band start in the
    // plan, 0.4 for level 10. This run asks whether the levels can be won, not whether they hit
    // their bands.
    EXPECT_EQ(bot.exitCode, 0) << bot.output;
}

// Options take the place of a plan file here. A count of 2 from level 30 gives levels 30 and 31,
// whose file names pad the number to three digits.
TEST(GeneratorToolTest, OneSlotFromTheCommandLine) {
    TestSupport::TempDir dir;
    auto run = Tool("wobble-levels",
                    "generate --size 6x9 --colours 4 --mechanics candy,ice2x2 "
                    "--target 0.5-0.9 --level 30 --count 2 --seeds 20 --out " +
                        dir.str());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The two documents are linted by path, without an assets folder.
    auto lint = Tool("wobble-levels", "lint " + (dir.path() / "levels/level_030.json").string() +
                                          " " + (dir.path() / "levels/level_031.json").string());
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    EXPECT_NE(lint.output.find("checked 2 levels: 0 errors, 0 warnings"), std::string::npos)
        << lint.output;
}

// In one process (one job) the worker's level outlives main: the run still ends
// cleanly with its exit code, not in the allocator's abort.
TEST(GeneratorToolTest, ARunWithOneJobEndsCleanly) {
    // No level number is given, and the file expected below shows that numbering then starts at 2.
    // One candidate and five seeds keep the run small.
    TestSupport::TempDir dir;
    auto run = Tool("wobble-levels",
                    "generate --size 6x8 --colours 3 --candidates 1 --seeds 5 "
                    "--jobs 1 --out " +
                        dir.str());
    // An abort while the process shuts down would replace the exit code even after the files were
    // written, so the code is checked as well as the file.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "levels/level_002.json")) << run.output;
}

TEST(GeneratorToolTest, RefusesPlansAndOptionsItCannotUse) {
    TestSupport::TempDir dir;
    // This plan is valid JSON with a width out of range, while the next file is cut off in the
    // middle of its JSON. The none.json used below is never written, which gives the unreadable
    // case.
    std::ofstream(dir.path() / "bad.json") << R"([{"level": 2, "width": 20}])";
    std::ofstream(dir.path() / "broken.json") << "[{";
    struct Case {
        std::string args;
        std::string says;
    };
    // Several rows differ only in the stage that refuses them. 0.9-0.2x has a stray letter and
    // fails as a format, while 0.9-0.1 reads well but has low above high. A tie of 5 is a legal
    // length, but not on a board 4 wide. The 0x8 row also pins the defaults, 3 colours and a
    // target of 0.6-0.85, which the message repeats although the arguments leave them out.
    const Case cases[] = {
        {"--plan " + (dir.path() / "bad.json").string(), "expected a board from 3 x 5"},
        {"--plan " + (dir.path() / "broken.json").string(), "not a JSON list"},
        {"--plan " + (dir.path() / "none.json").string(), "cannot read the plan"},
        {"--size 6by9", "expected WxH"},
        {"--size 6x9 --mechanics lava", "\"lava\" is not one of"},
        {"--size 6x9 --target 0.9-0.2x", "expected LOW-HIGH"},
        {"--size 0x8", "--size 0x8 --colours 3 --target 0.6-0.85: expected a board from 3 x 5"},
        {"--size 6x99", "expected a board from 3 x 5"},
        {"--size 4x9 --mechanics tie5", "tie must be 0 or 3 to 5 and fit the board"},
        {"--size 6x9 --target 0.9-0.1", "expected 0 <= low <= high <= 1"},
    };
    for (const Case& c : cases) {
        auto run =
            Tool("wobble-levels", "generate " + c.args + " --out " + (dir.path() / "out").string());
        // A refusal has to be exit code 1 exactly, so a crash does not pass for one.
        EXPECT_EQ(run.exitCode, 1) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
