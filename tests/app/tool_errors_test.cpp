// The picture and save tools on bad input: they say what is wrong, exit non-zero and
// leave nothing behind where they were not asked to write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The tool is started from inside an empty temporary folder, so a picture written to a relative
// default path would land there and fail the emptiness check.
TEST(ToolErrorsTest, WobbleLooksWithoutATargetWritesNothingAndSaysWhatItNeeds) {
    TestSupport::TempDir dir;
    auto r = TestSupport::RunCommand("cd '" + dir.str() + "' && " +
                                     TestSupport::BinaryPath("wobble-looks") + " 2>&1");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot FILE.png"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A regular file stands where a parent folder is needed, so creating anything at file/data fails
// with "Not a directory". Unlike a folder with its write permission removed, this also stops a run
// as root.
TEST(ToolErrorsTest, WobbleSaveStressNamesTheFolderItCannotSaveIn) {
    TestSupport::TempDir dir;
    const fs::path blocker = dir.path() / "file";
    // The temporary stream closes at the end of this statement, so the file exists before the tool
    // starts.
    std::ofstream(blocker) << "x";
    const std::string target = (blocker / "data").string();
    auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-save-stress") +
                                     " --seconds 1 --data-dir '" + target + "' 2>&1");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot save in " + target), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Not a directory"), std::string::npos) << r.output;
}

// Zero is the boundary value: the duration must be strictly positive. The exit code only has to be
// non-zero here; the message is what is pinned.
TEST(ToolErrorsTest, WobbleSaveStressRefusesANonPositiveDurationPlainly) {
    TestSupport::TempDir dir;
    auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-save-stress") +
                                     " --seconds 0 --data-dir '" + dir.str() + "' 2>&1");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("--seconds: must be more than 0, not 0"), std::string::npos)
        << r.output;
}

}  // namespace
