// The game executable: a headless run comes up through the EventController and ends
// cleanly; bad options are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {
struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunGame(const std::string& args) {
    auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobbledrop") + " " + args + " 2>&1");
    return {r.exitCode, r.output};
}
}  // namespace

TEST(WobbledropCli, HeadlessRunBuildsTheSceneThroughTheEventController) {
    RunResult r = RunGame("--headless --frames 120 --seed 7");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto awake = r.output.find("EventController Awake");
    auto start = r.output.find("EventController Start");
    ASSERT_NE(awake, std::string::npos) << r.output;
    ASSERT_NE(start, std::string::npos) << r.output;
    EXPECT_LT(awake, start);
    EXPECT_NE(r.output.find("Random seed: 7"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Ran 120 frames"), std::string::npos) << r.output;
}

TEST(WobbledropCli, WithoutADisplayTheWindowedStartPointsToTheHeadlessOptions) {
    std::string game = TestSupport::BinaryPath("wobbledrop");
    auto r = TestSupport::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                     game + " --frames 2 2>&1");
    const std::string& output = r.output;
    EXPECT_EQ(r.exitCode, 1) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_NE(output.find("--screenshot"), std::string::npos) << output;
}

TEST(WobbledropCli, ScreenshotRunWritesAPng) {
    TestSupport::TempDir dir;
    std::string path = (dir.path() / "shot.png").string();
    RunResult r = RunGame("--screenshot " + path + " --frames 3 --seed 1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << r.output;
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    // An unwritable target is a failure, not a silent success.
    EXPECT_NE(RunGame("--screenshot /nonexistent-dir/x.png --frames 1").exitCode, 0);
}

TEST(WobbledropCli, RefusesBadOptions) {
    for (const char* args : {"--frames -3", "--frames many", "--no-such-option"}) {
        RunResult r = RunGame(args);
        EXPECT_NE(r.exitCode, 0) << args << "\n" << r.output;
    }
    EXPECT_EQ(RunGame("--help").exitCode, 0);
}
