// The game executable: a headless run comes up through the EventController and ends
// cleanly; bad options are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the game through a shell with stderr merged into the output, so tests can search messages
// from both streams. The arguments are pasted in unquoted and split at spaces.
RunResult RunGame(const std::string& args) {
    auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobbledrop") + " " + args + " 2>&1");
    return {r.exitCode, r.output};
}
}  // namespace

// Both controller messages must appear, and Awake must come before Start. The asserts on their
// positions come first because comparing npos would say nothing about order.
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

// Only a window or a picture needs SDL, only a web request libcurl and only a
// desktop reminder libnotify, so a headless game opens none of them (the loader
// lists every file it opens); a picture does open the window module.
TEST(WobbledropCli, AHeadlessRunOpensNoWindowWebOrNotificationLibrary) {
    // LD_DEBUG=files is a switch of the glibc loader, whose trace goes to stderr; 2>&1 brings it
    // into the text searched below.
    const std::string game = TestSupport::BinaryPath("wobbledrop");
    auto headless = TestSupport::RunCommand("LD_DEBUG=files " + game +
                                            " --headless --autoplay --frames 300 --seed 5 2>&1");
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    // Names are matched as substrings, so libSDL2 also finds a versioned file such as
    // libSDL2-2.0.so.0.
    for (const char* library : {"wobbledrop-window", "libSDL2", "libcurl", "libnotify"})
        EXPECT_EQ(headless.output.find(library), std::string::npos) << library << " was opened";
#ifdef WOBBLE_HAS_SDL
    // The counterpart of the checks above: a run that does draw must show the module and SDL in
    // the same kind of trace. Without it, an empty trace would let the absence checks pass.
    TestSupport::TempDir dir;
    auto picture = TestSupport::RunCommand("LD_DEBUG=files " + game + " --screenshot " +
                                           (dir.path() / "shot.png").string() + " --frames 2 2>&1");
    ASSERT_EQ(picture.exitCode, 0) << picture.output;
    EXPECT_NE(picture.output.find("wobbledrop-window"), std::string::npos);
    EXPECT_NE(picture.output.find("libSDL2"), std::string::npos);
#endif
}

TEST(WobbledropCli, WithoutADisplayTheWindowedStartPointsToTheHeadlessOptions) {
#ifndef WOBBLE_HAS_SDL
    // GTEST_SKIP returns from the test, so in a build without SDL the rest is compiled but not
    // run.
    GTEST_SKIP() << "this build cannot draw (built without SDL2)";
#endif
    std::string game = TestSupport::BinaryPath("wobbledrop");
    // Both display variables are removed, along with SDL_VIDEODRIVER, because a driver chosen
    // there, such as SDL's dummy one, could open a window without any display.
    auto r = TestSupport::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                     game + " --frames 2 2>&1");
    const std::string& output = r.output;
    EXPECT_EQ(r.exitCode, 1) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    EXPECT_NE(output.find("--screenshot"), std::string::npos) << output;
}

TEST(WobbledropCli, ScreenshotRunWritesAPng) {
#ifndef WOBBLE_HAS_SDL
    GTEST_SKIP() << "this build cannot draw (built without SDL2)";
#endif
    TestSupport::TempDir dir;
    std::string path = (dir.path() / "shot.png").string();
    RunResult r = RunGame("--screenshot " + path + " --frames 3 --seed 1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << r.output;
    // A PNG starts with the byte 0x89 followed by the letters P, N and G, so the letters are at
    // indexes 1 to 3.
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    // An unwritable target is a failure, not a silent success.
    EXPECT_NE(RunGame("--screenshot /nonexistent-dir/x.png --frames 1").exitCode, 0);
}

// The window module beside the game is opened when a picture (or a window) is first
// needed. A broken one is named and the run fails; it never takes the game down, and
// a headless run, which needs no module, still plays.
TEST(WobbledropCli, ABrokenWindowModuleIsNamedAndThePictureRunFails) {
#ifndef WOBBLE_HAS_SDL
    GTEST_SKIP() << "this build cannot draw (built without SDL2)";
#endif
    namespace fs = std::filesystem;
    TestSupport::TempDir dir;
    const fs::path game = dir.path() / "wobbledrop";
    std::error_code ec;
    // The error below must name the module in this folder, so the game needs a path of its own
    // here. A hard link avoids copying but cannot cross file systems, hence the fallback to a
    // copy.
    fs::create_hard_link(TestSupport::BinaryPath("wobbledrop"), game, ec);
    if (ec) fs::copy_file(TestSupport::BinaryPath("wobbledrop"), game);
    std::ifstream in(TestSupport::BinaryPath("wobbledrop-window.so"), std::ios::binary);
    const std::string module{std::istreambuf_iterator<char>(in), {}};
    // Shows that the real module was read, since a failed open would leave an empty string, and
    // that keeping 5000 bytes in the "cut off" case really truncates it.
    ASSERT_GT(module.size(), 10000u);
    const fs::path placed = dir.path() / "wobbledrop-window.so";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each entry puts something different at the module's path. "missing" does nothing because the
    // loop has already cleared that path.
    const Case cases[] = {
        {"missing", [] {}},
        {"a folder", [&] { fs::create_directory(placed); }},
        {"cut off", [&] { std::ofstream(placed, std::ios::binary) << module.substr(0, 5000); }},
        {"not a library", [&] { std::ofstream(placed) << "not a library"; }},
    };
    const std::string shot = (dir.path() / "shot.png").string();
    const std::string common = " --data-dir " + (dir.path() / "data").string() + " 2>&1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left, file or folder, and does nothing if the path is absent.
        // A leftover folder would keep the next case from opening its file.
        fs::remove_all(placed);
        c.make();
        auto r = TestSupport::RunCommand(game.string() + " --screenshot " + shot + " --frames 2" +
                                         common);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("Cannot draw off-screen: cannot load " + placed.string()),
                  std::string::npos)
            << r.output;
        // All cases share one screenshot path, so a file written by any of them would be noticed
        // here.
        EXPECT_FALSE(fs::exists(shot));
    }
    // The text file from the last case is still in the module's place, so this headless run
    // succeeds with a broken module beside it.
    auto headless = TestSupport::RunCommand(game.string() + " --headless --frames 5" + common);
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
}

// Each refusal must exit non-zero and name the option at fault; number options must also give the
// rule and the value.
TEST(WobbledropCli, RefusesBadOptionsSayingWhy) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case& c : {
             Case{"--frames -3", "--frames: must be 0 or more, not -3"},
             Case{"--frames many", "--frames: is not a number: many"},
             Case{"--frames 2.5", "--frames: is not a whole number: 2.5"},
             Case{"--frames 1e12", "--frames: must be at most 2147483647, not 1000000000000"},
             Case{"--seed -1", "--seed: must be 0 or more, not -1"},
             Case{"--no-such-option", "--no-such-option"},
             Case{"--time-policy sometimes", "--time-policy"},
         }) {
        RunResult r = RunGame(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        // Catches numbers printed in the fixed six-decimal form of std::to_string, where a bound
        // of 0 becomes 0.000000 and 1e12 becomes 1000000000000.000000.
        EXPECT_EQ(r.output.find("0.000000"), std::string::npos) << c.args << "\n" << r.output;
    }
    // Asking for help is a successful run, unlike the refusals above.
    EXPECT_EQ(RunGame("--help").exitCode, 0);
}

// A screenshot of a run that draws nothing would be a blank picture reported as
// written: such runs are refused and write no file.
TEST(WobbledropCli, RefusesScreenshotsOfRunsThatDrawNothing) {
    TestSupport::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    // Two ways to draw nothing: headless has no display, and zero frames ends before a first
    // picture. Both must exit with 2, naming the option and leaving no file.
    for (const char* args : {"--headless --frames 5", "--frames 0"}) {
        RunResult r = RunGame(std::string(args) + " --screenshot " + shot);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_EQ(r.output.find("Screenshot written"), std::string::npos) << args << r.output;
        EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << args << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(shot)) << args;
    }
}

// Checks an empty folder and a full copy lacking two files. In both, two missing files must be
// named in a single run, so the report cannot stop at the first.
TEST(WobbledropCli, AnIncompleteAssetsFolderNamesWhatIsMissingAndFails) {
    namespace fs = std::filesystem;
    TestSupport::TempDir dir;
    const fs::path empty = dir.path() / "empty";
    const fs::path partial = dir.path() / "partial";
    fs::create_directories(empty);
    // Starting from the real assets leaves the two files removed below as the only differences.
    fs::copy(TestSupport::AssetsPath(), partial, fs::copy_options::recursive);
    fs::remove(partial / "levels" / "level_003.json");
    fs::remove(partial / "config" / "gameplay_config.json");

    RunResult none = RunGame("--headless --frames 5 --assets " + empty.string());
    EXPECT_EQ(none.exitCode, 1) << none.output;
    EXPECT_NE(none.output.find("config/game_config.json"), std::string::npos) << none.output;
    EXPECT_NE(none.output.find("config/original_level_config.json"), std::string::npos)
        << none.output;

    RunResult some = RunGame("--headless --frames 5 --assets " + partial.string());
    EXPECT_EQ(some.exitCode, 1) << some.output;
    EXPECT_NE(some.output.find("levels/level_003.json"), std::string::npos) << some.output;
    EXPECT_NE(some.output.find("config/gameplay_config.json"), std::string::npos) << some.output;
    // Level 2 is still in the copy, so naming it would mean that files which are present get
    // reported too.
    EXPECT_EQ(some.output.find("level_002.json"), std::string::npos) << some.output;
}

#ifdef WOBBLE_HAS_SDL
// Unlike a missing asset, a missing font does not fail the run: it exits with 0 and reports the
// path it could not find.
TEST(WobbledropCli, AMissingFontIsNamedAndTheDefaultFontDrawsTheText) {
    TestSupport::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    // Past the consent gate's first frames (its loading indicator draws no text).
    RunResult r = RunGame("--screenshot " + shot + " --frames 30 --font /nonexistent/font.ttf");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Font file /nonexistent/font.ttf not found: using the default font"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("text is not drawn"), std::string::npos) << r.output;
}
#endif
