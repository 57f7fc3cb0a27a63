// wobble-devcode prints the panel's code of a day from the panel settings.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

// Runs the wobble-devcode tool as its own process against two settings files written to a
// temporary folder, and checks exit code and output for a table of arguments. Fixed dates pin
// exact codes for one offset, while the last run passes no arguments, so its code changes with the
// day and only its length is checked.
TEST(WobbleDevcode, PrintsTheCodeOfADayAndRefusesBadInput) {
    TestSupport::TempDir dir;
    std::ofstream(dir.path() / "cheat.json") << R"({"otpOffset": 17})";
    std::ofstream(dir.path() / "broken.json") << R"({"otpOffset": "x"})";
    const std::string tool = TestSupport::BinaryPath("wobble-devcode");
    const std::string config = " --config '" + (dir.path() / "cheat.json").string() + "'";
    struct Case {
        std::string arguments;
        int exitCode;
        const char* output;
    };
    // Exit code 2 goes with arguments that cannot be used, 1 with a settings file that cannot.
    // 2026-02-30 has the form of a date but is no calendar day.
    const Case cases[] = {
        {"--date 2026-12-24" + config, 0, "652688\n"},
        {"--date 2026-12-25" + config, 0, "831370\n"},
        {"--date 2026-02-30" + config, 2, "no day"},
        {"--date yesterday" + config, 2, "no day"},
        {"--config '" + (dir.path() / "missing.json").string() + "'", 1, "cannot read"},
        {"--config '" + (dir.path() / "broken.json").string() + "'", 1, "otpOffset"},
        {"--bogus", 2, "bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto r = TestSupport::RunCommand(tool + " " + c.arguments + " 2>&1");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    }
    // The shipped settings give a six-digit code for today.
    const auto today = TestSupport::RunCommand(tool);
    EXPECT_EQ(today.exitCode, 0);
    EXPECT_EQ(today.output.size(), 7u) << today.output;
}

}  // namespace
