// The scenario runner end to end: a shipped level (a frozen copy in the fixtures)
// played to a win and to a loss, byte-identical output for the same scenario, and
// clear failures for scenarios that cannot run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;
    std::string text;
};

ToolRun RunScenario(const std::string& args) {
    ToolRun run;
    auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-scenario") + " " + args +
                                     " 2>/dev/null");
    run.exitCode = r.exitCode;
    run.text = r.output;
    std::istringstream in(run.text);
    std::string line;
    while (std::getline(in, line))
        run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

std::string Scenario(const std::string& name) {
    return TestSupport::FixturePath("scenarios/" + name);
}

std::vector<std::string> EventNames(const ToolRun& run, const std::string& bus) {
    std::vector<std::string> names;
    // The services hub's own signals (SDK readiness, the one-second tick) depend on
    // timing, not on the play.
    for (const auto& j : run.lines)
        if (j.value("type", "") == "event" && j.value("bus", "") == bus &&
            !j.value("name", "").starts_with("Service."))
            names.push_back(j.value("name", ""));
    return names;
}

TEST(ScenarioToolTest, ShippedLevelPlaysFromLoadToWin) {
    ToolRun run = RunScenario(Scenario("level_002_win.json"));
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 3u);
    const auto& level = run.lines.front();
    EXPECT_EQ(level["type"], "level");
    EXPECT_EQ(level["grid"]["x"], 5);
    EXPECT_FALSE(level["objectives"].empty());
    EXPECT_EQ(level["itemTypeProbabilities"][0][0], "Jelly");
    const auto& board = run.lines.back();
    EXPECT_EQ(board["type"], "board");
    EXPECT_EQ(board["won"], true);
    EXPECT_EQ(board["state"], "LevelWin");
    // "NONE" is the data controller's start-up signal, "GamePlay.APPLY_AB_TEST" the
    // A/B controller's: the runner plays the game's
    // scene, whose game controller saves the result.
    EXPECT_EQ(EventNames(run, "controller"),
              (std::vector<std::string>{"NONE", "GamePlay.APPLY_AB_TEST", "GamePlay.LEVEL_WIN",
                                        "SAVE_DATA"}));
    // Events carry their frame and payload fields.
    bool sawMerge = false;
    for (const auto& j : run.lines)
        if (j.value("name", "") == "Gameplay.MERGED_JELLY_BLOCKS") {
            sawMerge = true;
            EXPECT_TRUE(j["payload"].contains("jellyType"));
            EXPECT_EQ(j["payload"]["amount"], 1);
            EXPECT_GT(j["frame"].get<int>(), 0);
        }
    EXPECT_TRUE(sawMerge);
}

TEST(ScenarioToolTest, ShippedLevelPlaysFromLoadToLossBySpace) {
    ToolRun run = RunScenario(Scenario("level_002_out_of_space.json"));
    ASSERT_EQ(run.exitCode, 0);
    const auto& board = run.lines.back();
    EXPECT_EQ(board["loss"], "OutOfSpace");
    EXPECT_EQ(board["won"], false);
    EXPECT_EQ(EventNames(run, "controller"),
              (std::vector<std::string>{"NONE", "GamePlay.APPLY_AB_TEST", "GamePlay.LEVEL_LOSE",
                                        "SAVE_DATA"}));
    bool topRow = false;
    for (const auto& node : board["nodes"])
        if (node["y"] == 7) topRow = true;  // grid of 8 rows: row 7 is hidden
    EXPECT_TRUE(topRow);
}

TEST(ScenarioToolTest, SameScenarioAndSeedGiveTheSameBytes) {
    ToolRun first = RunScenario(Scenario("level_002_win.json"));
    ToolRun second = RunScenario(Scenario("level_002_win.json"));
    EXPECT_FALSE(first.text.empty());
    EXPECT_EQ(first.text, second.text);
    ToolRun reseeded = RunScenario(Scenario("level_002_win.json") + " --seed 99");
    EXPECT_NE(first.text, reseeded.text);
}

TEST(ScenarioToolTest, ScenariosThatCannotRunFailClearly) {
    EXPECT_EQ(RunScenario("/nonexistent/scenario.json").exitCode, 1);
    EXPECT_EQ(RunScenario(Scenario("level_002.json")).exitCode, 1);  // a level, not a scenario
}

// A scenario on standard input plays like the same file; input past the limit, even
// a stream that never ends, is refused with the limit named instead of read whole.
TEST(ScenarioToolTest, StandardInputPlaysLikeAFileAndIsBounded) {
    TestSupport::TempDir dir;
    const std::string path = (dir.path() / "scenario.json").string();
    std::ofstream(path) << R"({"levelNumber": 2, "seed": 3, "actions": [{"drop": 1}]})";
    const std::string tool = TestSupport::BinaryPath("wobble-scenario");
    ToolRun fromFile = RunScenario(path);
    ASSERT_EQ(fromFile.exitCode, 0);
    auto piped = TestSupport::RunCommand(tool + " - < " + path + " 2>/dev/null");
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.output, fromFile.text);

    // Exactly at the limit still plays: "{}" and spaces up to 1 MiB.
    auto fits =
        TestSupport::RunCommand("{ printf '{}'; head -c 1048574 /dev/zero | tr '\\0' ' '; } | " +
                                tool + " - 2>&1 >/dev/null");
    EXPECT_EQ(fits.exitCode, 0) << fits.output;
    const std::string commands[] = {
        "head -c 1048577 /dev/zero | " + tool + " - 2>&1",  // one byte past the limit
        "yes '{}' | " + tool + " - 2>&1",                   // a pipe that never ends
        tool + " - < /dev/zero 2>&1",                       // a device that never ends
    };
    for (const std::string& command : commands) {
        auto r = TestSupport::RunCommand(command);
        EXPECT_EQ(r.exitCode, 1) << command << "\n" << r.output;
        EXPECT_THAT(r.output,
                    ::testing::HasSubstr("cannot read the scenario from standard input: larger "
                                         "than the limit of 1048576 bytes"))
            << command;
    }
    auto missing = TestSupport::RunCommand(tool + " /nonexistent/scenario.json 2>&1");
    EXPECT_THAT(missing.output,
                ::testing::HasSubstr("cannot read /nonexistent/scenario.json: no such file"));
}

}  // namespace

// A picture taken mid-scenario is a real PNG, and taking it leaves the play (every
// event and the final board) exactly as it is without pictures.
TEST(ScenarioToolTest, ScreenshotActionWritesAPictureWithoutChangingPlay) {
#ifndef WOBBLE_HAS_SDL
    GTEST_SKIP() << "this build cannot draw (built without SDL2)";
#endif
    TestSupport::TempDir dir;
    std::string level = TestSupport::FixturePath("scenarios/level_002.json");
    std::string picture = (dir.path() / "mid.png").string();
    auto write = [&](const std::string& name, bool withPicture) {
        nlohmann::json actions = nlohmann::json::array({{{"drop", 1}}, {{"frames", 10}}});
        if (withPicture) actions.push_back({{"screenshot", picture}});
        actions.push_back({{"untilStill", true}});
        nlohmann::json scenario = {
            {"level", level}, {"levelNumber", 2}, {"seed", 5}, {"actions", actions}};
        std::string path = (dir.path() / name).string();
        std::ofstream(path) << scenario.dump();
        return path;
    };
    ToolRun plain = RunScenario(write("plain.json", false));
    ToolRun pictured = RunScenario(write("pictured.json", true));
    ASSERT_EQ(pictured.exitCode, 0);
    EXPECT_EQ(plain.text, pictured.text);

    std::ifstream png(picture, std::ios::binary);
    std::array<char, 8> signature{};
    png.read(signature.data(), signature.size());
    EXPECT_EQ(std::string(signature.data() + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(picture), 10000u) << "a board, not a blank image";
}

// QA drives the developer panel from a script: its entries run by their text.
TEST(ScenarioToolTest, PanelEntriesRunByTheirText) {
    TestSupport::TempDir dir;
    nlohmann::json scenario = {{"level", TestSupport::FixturePath("scenarios/level_002.json")},
                               {"levelNumber", 2},
                               {"actions",
                                {{{"panel", "open"}},
                                 {{"cheat", {{"entry", "Time Scale"}, {"inputs", {"0.5"}}}}},
                                 {{"cheat", "Set LEVEL_LOSE"}},
                                 {{"cheat", "Set LEVEL_WIN"}},
                                 {{"panel", "close"}}}}};
    const std::string path = (dir.path() / "panel.json").string();
    std::ofstream(path) << scenario.dump();
    ToolRun run = RunScenario(path);
    ASSERT_EQ(run.exitCode, 0) << run.text;
    const auto names = EventNames(run, "controller");
    auto lose = std::find(names.begin(), names.end(), "GamePlay.LEVEL_LOSE");
    ASSERT_NE(lose, names.end());
    EXPECT_NE(std::find(lose, names.end(), "GamePlay.LEVEL_WIN"), names.end())
        << "the win follows the loss, in script order";
}

// Every scenario value of the wrong type or out of range is refused with a message
// naming the key and the values it takes, never cast, clamped or spent as a move.
TEST(ScenarioToolTest, BadValuesAreRefusedWithTheirReason) {
    TestSupport::TempDir dir;
    struct Case {
        std::string scenario;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {R"({"actions": [{"drop": 9}]})", 2,
         "action 0: \"drop\" on this 5-column board takes a whole number from 0 to 4, found 9"},
        {R"({"actions": [{"drop": 9223372036854775807}]})", 2, "found 9223372036854775807"},
        {R"({"levelNumber": "two"})", 1,
         "\"levelNumber\" takes a whole number from 1 to 100000, found \"two\""},
        {R"({"levelNumber": 2.7})", 1, "found 2.7"},
        {R"({"levelNumber": 2000000000, "level": "x.json"})", 1, "found 2000000000"},
        {R"({"seed": 1e308})", 1, "\"seed\" takes a whole number from 0 to 4294967295"},
        {R"({"maxFrames": true})", 1, "\"maxFrames\" takes a whole number from 1 to 10000000"},
        {R"({"overrides": {}})", 1, "\"overrides\" takes true or false, found {}"},
        {R"({"actions": [{"frames": 4294967297}]})", 2, "\"frames\" takes a whole number"},
        {R"({"actions": [{"wait": 1e300}]})", 2, "\"wait\" takes seconds from 0 to"},
        {"{\"levelNumber\": 2,\n \"seed\" 4}", 1,
         "malformed JSON: parse error at line 2, column 9"},
        {"[1, 2]", 1, "expected a scenario object, found array"},
        {R"({"levelNumber": 1, "actions": [{"drop": 3}]})", 2,
         "the first-play tutorial takes the first drop over column 0 only, not column 3"},
        {R"({"actions": [{"cheat": "Set LEVEL_WON"}]})", 2, "no panel entry \"Set LEVEL_WON\""},
        {R"({"actions": [{"cheat": {"entry": "Force Crash!!!!!", "option": "Gently"}}]})", 2,
         "the entry \"Force Crash!!!!!\" has no option \"Gently\""},
        {R"({"actions": [{"panel": "half"}]})", 2, "\"panel\" takes \"open\" or \"close\""},
        {R"({"actions": [{"screenshot": "/nonexistent-dir/shot.png"}]})", 2,
         "action 0: the screenshot could not be written to /nonexistent-dir/shot.png"},
        {R"({"level": {"grid_size": {"x": 5, "y": 7}, "move_count": 200000}})", 1,
         "error: level: $.move_count: expected a move count from 0 to 100000, found 200000"},
    };
    for (const auto& c : cases) {
        const auto path = dir.path() / "scenario.json";
        std::ofstream(path, std::ios::trunc) << c.scenario;
        auto r = TestSupport::RunCommand(TestSupport::BinaryPath("wobble-scenario") + " " +
                                         path.string() + " 2>&1 >/dev/null");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.scenario << "\n" << r.output;
        EXPECT_THAT(r.output, ::testing::HasSubstr(c.message)) << c.scenario;
    }
}
