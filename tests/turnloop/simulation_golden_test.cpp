// The bot's simulation of the shipped catalogue, pinned down game by game: for a
// fixed sweep of (level, policy, seed, frames per step) the outcome, the moves
// used, the frames, the drops, every event with the frame it came in, the final
// board, the objectives left and how far the shared generator went must match the
// table in fixtures/simulation_golden.txt. Any change that makes the simulation
// cheaper must leave every line as it is; a change of the rules shows up here
// first. To rewrite the table on purpose, run the suite with
// WOBBLE_SIM_GOLDEN_OUT=DIR (each slice writes DIR/slice_N.txt) and sort the
// slices' lines into the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/base_block_container.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_controller.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/object_pool.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "framework/event_dispatcher.h"
#include "framework/event_tap.h"
#include "headless/container_notation.h"
#include "headless/headless_level.h"
#include "headless/level_autoplay.h"
#include "level_data/game_config.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::LoseType;

constexpr int kLevels = 200;
constexpr int kSliceLevels = 20;

// FNV-1a, 64 bits: a stable digest of long texts for a one-line table.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        h ^= 0xff;
        h *= 1099511628211ull;
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }
};

const std::shared_ptr<Tavo::GameConfig>& Shipped() {
    static const auto config = Tavo::GameConfig::Load(TestSupport::AssetsPath());
    return config;
}

// A line's key: its first four fields (level, policy, seed, frames per step).
std::string KeyOf(const std::string& line) {
    std::size_t end = 0;
    for (int field = 0; field < 4 && end != std::string::npos; ++field)
        end = line.find(' ', field ? end + 1 : 0);
    return line.substr(0, end);
}

std::map<std::string, std::string> ReadTable() {
    std::map<std::string, std::string> table;
    std::ifstream in(TestSupport::FixturePath("simulation_golden.txt"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') table[KeyOf(line)] = line;
    return table;
}

class SimulationGoldenTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath(m_DataDir.str());
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Tavo::Features::Common::EventDispatcher::Clear();
        Engine::Debug::SetStderrEnabled(std::getenv("WOBBLE_TEST_LOG") != nullptr);
        m_Tap = Tavo::EventTap::Add([this](const Tavo::TappedEvent& e) {
            // The services' news and the banner layout follow the SDKs' real-time
            // answers, not the play.
            if (e.name.starts_with("Service.") || e.name == "Gameplay.UPDATE_BANNER_HEIGHT") return;
            m_Events.Add(std::to_string(static_cast<int>(e.bus)) + " " + std::string(e.name) + " " +
                         std::to_string(Engine::Time::frameCount() - m_StartFrame));
        });
    }
    void TearDown() override {
        m_Level.reset();
        Tavo::EventTap::Remove(m_Tap);
        Engine::Debug::SetStderrEnabled(true);
        Engine::ObjectPool::Clear();
        Engine::Runtime::Reset();
        Tavo::Features::Common::EventDispatcher::Clear();
        Engine::Application::SetPersistentDataPath("");
    }

    // One game as the bot plays it, as one line of the table.
    std::string PlayOne(int levelNumber, Policy policy, std::uint32_t seed, int framesPerStep) {
        if (!m_Level) m_Level = std::make_unique<HeadlessLevel>(Shipped());
        m_Events = {};
        m_StartFrame = Engine::Time::frameCount();
        PlayResult r = PlayLevel(*m_Level, levelNumber, seed, policy, 400000, framesPerStep);
        const char* outcome = !r.built                         ? "unbuilt"
                              : r.won                          ? "won"
                              : r.loss == LoseType::OutOfMoves ? "out-of-moves"
                              : r.loss == LoseType::OutOfSpace ? "out-of-space"
                              : r.stuck                        ? "stuck"
                                                               : "lost";
        Digest drops;
        for (int c : r.columns)
            drops.Add(std::to_string(c));
        Digest board;
        Grid& grid = m_Level->Board();
        for (int y = 0; y < grid.GetHeight(); ++y)
            for (int x = 0; x < grid.GetWidth(); ++x) {
                GridNode* node = grid.GetGridNode(x, y);
                BaseBlockContainer* c = node ? node->GetBlockContainer() : nullptr;
                board.Add(c ? ContainerNotation(*c) : "-");
            }
        std::string objectives;
        if (const NormalLevelData* data = m_Level->Controller().GetLevelData())
            for (const LevelObjective& o : data->GetLevelObjectives())
                objectives += (objectives.empty() ? "" : ",") + std::to_string(o.amount);
        char text[512];
        std::snprintf(text, sizeof text, "%d %s %u %d %s %d/%d %d %s %zu:%s %s %s %08x",
                      levelNumber, std::string(PolicyName(policy)).c_str(), seed, framesPerStep,
                      outcome, r.movesUsed, r.movesBudget, r.frames,
                      objectives.empty() ? "-" : objectives.c_str(), r.columns.size(),
                      drops.Hex().c_str(), m_Events.Hex().c_str(), board.Hex().c_str(),
                      Engine::Random::NextUInt());
        return text;
    }

private:
    TestSupport::TempDir m_DataDir;
    std::unique_ptr<HeadlessLevel> m_Level;
    Digest m_Events;
    int m_StartFrame = 0;
    int m_Tap = 0;
};

// One slice of the path: every level with both policies and two seeds at the bot's
// fast-forward, and every tenth level frame by frame too. The games of a slice share one scene,
// as a bot worker's do, so what one game leaves behind could show in the next.
TEST_P(SimulationGoldenTest, SameGamesAsTheTable) {
    ASSERT_TRUE(Shipped()->loadErrors.empty());
    const int first = GetParam() * kSliceLevels + 1;
    std::vector<std::string> lines;
    for (int level = first; level < first + kSliceLevels && level <= kLevels; ++level) {
        const auto seed = static_cast<std::uint32_t>(level % 7);
        for (Policy policy : {Policy::Greedy, Policy::HumanLike}) {
            lines.push_back(PlayOne(level, policy, 1 + seed, kBotFramesPerStep));
            lines.push_back(PlayOne(level, policy, 50 + seed, kBotFramesPerStep));
            if (level % 10 == 0) lines.push_back(PlayOne(level, policy, 100 + seed, 1));
        }
    }

    if (const char* out = std::getenv("WOBBLE_SIM_GOLDEN_OUT")) {
        std::ofstream file(std::filesystem::path(out) /
                           ("slice_" + std::to_string(GetParam()) + ".txt"));
        for (const std::string& line : lines)
            file << line << "\n";
        GTEST_SKIP() << "table slice written to " << out;
    }
    const auto table = ReadTable();
    for (const std::string& line : lines) {
        const std::string key = KeyOf(line);
        auto it = table.find(key);
        if (it == table.end())
            ADD_FAILURE() << "no line in the table for " << key;
        else
            EXPECT_EQ(line, it->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Path, SimulationGoldenTest,
                         ::testing::Range(0, (kLevels + kSliceLevels - 1) / kSliceLevels),
                         [](const ::testing::TestParamInfo<int>& info) {
                             int first = info.param * kSliceLevels + 1;
                             return "levels" + std::to_string(first) + "to" +
                                    std::to_string(first + kSliceLevels - 1);
                         });

}  // namespace
