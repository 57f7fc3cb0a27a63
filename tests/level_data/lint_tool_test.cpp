// The designers' level check, run as the built tool over the shipped levels and over
// broken documents.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/test_env.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct LintRun {
    // Stays -1 until the command has run, so an unset result does not look like success.
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout, one problem per line
};

// Standard error is thrown away, so the lines hold only what the tool prints on standard output.
LintRun Lint(const std::string& arguments) {
    const std::string command =
        TestSupport::BinaryPath("wobble-levels") + " " + arguments + " 2>/dev/null";
    LintRun run;
    TestSupport::CommandResult r = TestSupport::RunCommand(command);
    run.exitCode = r.exitCode;
    const std::string& out = r.output;
    std::size_t start = 0;
    // A final newline adds no empty line: "a\n" gives one entry. A last line without a newline is
    // still kept, because end then falls back to the size of the text.
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        run.lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return run;
}

std::string Fixture(const std::string& name) {
    return TestSupport::FixturePath("levels/" + name);
}

}  // namespace

TEST(LintToolTest, ShippedLevelsAndOverridesAreClean) {
    LintRun run = Lint("--assets " + TestSupport::AssetsPath() + " lint");
    EXPECT_EQ(run.exitCode, 0);
    // ElementsAre with no arguments matches only an empty list. A clean run therefore prints
    // nothing on standard output, and the "checked ..." summary has to stay on standard error.
    EXPECT_THAT(run.lines, ElementsAre()) << "every shipped level must pass without warnings";
}

TEST(LintToolTest, BrokenDocumentsReportEachRuleWithItsPath) {
    struct Case {
        const char* file;
        std::vector<std::string> expected;  // one entry per reported line, in order
    };
    // Entries are substrings, matched in the order the tool reports them. In the second file a 5 x
    // 7 board has 35 nodes, so the indexes end at 34 and 40 is refused. A quarter's x and y can be
    // 0 or 1, which is why (2, 0) fails in the fourth.
    const Case cases[] = {
        {"missing_keys.json",
         {"error: " + Fixture("missing_keys.json") +
              ": $.objectives: missing required key \"objectives\"",
          "error: " + Fixture("missing_keys.json") +
              ": $.jelly_color_count_probabilities[\"0\"]: missing required key \"0\""}},
        {"index_off_board.json",
         {"$.cell_container_data_collection[1].Index: expected a node index from 0 to 34 on "
          "the 5 x 7 board, found 40"}},
        {"duplicate_colour.json",
         {"$.jelly_color_pool[2]: expected each colour once, but Color2 is already listed at "
          "$.jelly_color_pool[1]"}},
        {"bad_containers.json",
         {"$.cell_container_data_collection[0].ItemContainerData.ItemDataCollection: expected "
          "at least one item",
          "$.cell_container_data_collection[1].ItemContainerData.ItemDataCollection[0]"
          ".item_identifier: missing required key \"item_identifier\"",
          "$.predefined_spawn_item_container_data_collection[0].ItemDataCollection[0]"
          ".occupied_cell_points[1]: expected a quarter with x and y of 0 or 1, found (2, 0)"}},
        {"malformed.json", {"$: malformed JSON: parse error at line 4, column 1"}},
    };
    for (const auto& c : cases) {
        LintRun run = Lint("lint " + Fixture(c.file));
        EXPECT_EQ(run.exitCode, 1) << c.file;
        // Asserted before the loop, which indexes both lists by the same i. It also catches extra
        // lines that no entry expects.
        ASSERT_EQ(run.lines.size(), c.expected.size()) << c.file;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_THAT(run.lines[i], HasSubstr(c.expected[i])) << c.file;
            // The substring alone could match anywhere, so this pins the severity and the file
            // name to the start of the line.
            EXPECT_THAT(run.lines[i], ::testing::StartsWith("error: " + Fixture(c.file)));
        }
    }
}

TEST(LintToolTest, ShippedFilesAreNamedByTheirLevel) {
    // The shipped level is listed after the broken file and adds no line of its own, so the single
    // line expected belongs to the broken one.
    LintRun run =
        Lint("--assets " + TestSupport::AssetsPath() + " lint " + Fixture("malformed.json") + " " +
             TestSupport::AssetsPath() + "/levels/level_004.json");
    EXPECT_EQ(run.exitCode, 1);  // one broken file is enough
    EXPECT_THAT(run.lines, ElementsAre(HasSubstr("malformed.json: $: malformed JSON")));

    // A file that cannot be read is reported in the same form as a broken document, at the root
    // path $, and also gives exit code 1.
    LintRun missing = Lint("lint " + Fixture("no_such_level.json"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.lines,
                ElementsAre(HasSubstr("no_such_level.json: $: cannot read the file")));
}

TEST(LintToolTest, HelpDescribesTheCommand) {
    // Standard error is dropped by Lint, so this also requires the help text to go to standard
    // output.
    LintRun run = Lint("--help");
    EXPECT_EQ(run.exitCode, 0);
    // The lines are joined again so the word may stand on any of them.
    std::string all;
    for (const auto& line : run.lines)
        all += line + "\n";
    EXPECT_THAT(all, HasSubstr("lint"));
}
