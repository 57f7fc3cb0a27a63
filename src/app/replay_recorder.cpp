#include "app/replay_recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/block_slot.h"
#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/level_controller.h"
#include "devtools/cheat_code_view.h"
#include "devtools/module_controller.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "framework/event_list.h"
#include "framework/event_tap.h"
#include "framework/pool.h"
#include "level_data/game_config.h"

namespace Tavo::Modules {
namespace {
using namespace Features::GamePlay;
namespace G = EventList::GamePlay;
using ShuffleMoves = std::vector<NormalLevelController::ShuffleMove>;

const char* HelperName(Features::Common::HelperType type) {
    switch (type) {
        case Features::Common::HelperType::RainbowBlock:
            return "RainbowBlock";
        case Features::Common::HelperType::Shuffle:
            return "Shuffle";
        case Features::Common::HelperType::AddMoves:
            return "AddMoves";
        case Features::Common::HelperType::RemoveLines:
            return "RemoveLines";
    }
    return "RainbowBlock";
}

NormalLevelController* Controller() {
    auto found = Engine::FindObjectsOfType<NormalLevelController>(true);
    return found.empty() ? nullptr : found.front();
}

// Nothing falls or merges and the player holds a container, or the level is decided.
bool IsAtRest(const NormalLevelController& controller) {
    using State = BaseLevelController::State;
    const State state = controller.GetState();
    return !controller.IsBusy() && (controller.GetCurrentBlockContainer() ||
                                    state == State::LevelLose || state == State::LevelWin);
}
}  // namespace

std::string ReplayRecorder::DocumentHash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string ReplayRecorder::LevelDocument(int levelNumber) {
    const auto* config = Pool::Get<GameConfig>();
    if (!config || !config->originalLevelConfig) return {};
    return config->originalLevelConfig->GetLevelDataInString(levelNumber);
}

std::filesystem::path ReplayRecorder::ReplayFolder() {
    return std::filesystem::path(Engine::Application::persistentDataPath()) / "replays";
}

Engine::Json::Tree ReplayRecorder::BoardSnapshot() {
    using Tree = Engine::Json::Tree;
    Tree nodes = Tree::array();
    const Grid* grid = Pool::Get<Grid>();
    if (grid)
        for (GridNode* node : grid->GetAllHoldingGridNodes()) {
            const BaseBlockContainer* c = node->GetBlockContainer();
            if (!c) continue;
            Tree blocks = Tree::array();
            for (const BaseBlock* block : c->GetAllBlocks()) {
                Tree slots = Tree::array();
                for (const BlockSlot* s : block->GetOccupiedSlots())
                    slots.push_back(Tree::array({s->x, s->y}));
                const auto* jelly = dynamic_cast<const JellyBlock*>(block);
                blocks.push_back({{"item", static_cast<int>(block->GetItemType())},
                                  {"colour", jelly ? static_cast<int>(jelly->type) : 0},
                                  {"slots", slots}});
            }
            nodes.push_back({{"x", node->x},
                             {"y", node->y},
                             {"kind", static_cast<int>(c->GetBlockContainerType())},
                             {"level", c->GetLevel()},
                             {"blocks", blocks}});
        }
    Tree board = {{"nodes", nodes}};
    if (const NormalLevelController* controller = Controller()) {
        board["movesLeft"] = controller->MoveNumber();
        Tree objectives = Tree::array();
        if (const auto* data = controller->GetLevelData())
            for (const auto& o : data->GetLevelObjectives())
                objectives.push_back(o.amount);
        board["objectivesLeft"] = objectives;
    }
    return board;
}

void ReplayRecorder::Awake() {
    // A second tool root (a scene loaded again) goes at once; the first records.
    if (instance && instance != this) return;
    instance = this;
    if (!recordingEnabled) return;
    if (ModuleController::instance && ModuleController::instance->cheatCode)
        ModuleController::instance->cheatCode->Entries().AddCheatCodeButton(
            "Save replay of this level", [](CheatCodeParam&) {
                std::string error;
                if (!instance || instance->SaveCurrent(error).empty())
                    throw std::runtime_error("no replay saved: " +
                                             (error.empty() ? "no recorder" : error));
            });
    BaseLevelController::onLevelLoadStart = [this](int level) { OnLevelLoad(level); };
    // Every content handed out, so the replay hands out the same ones whenever its
    // drops come.
    BaseLevelController::onContentChosen = [this](const LevelItemContainer& content) {
        if (m_HaveLevel) m_Replay["replay"]["contents"].push_back(Engine::Json::ToTree(content));
    };
    // Every shuffle's outcome, so the replay moves the same containers whatever else
    // drew from the shared generator meanwhile.
    NormalLevelController::onShuffled = [this](const ShuffleMoves& moves) {
        if (!m_HaveLevel) return;
        Engine::Json::Tree shuffle = Engine::Json::Tree::array();
        for (const auto& move : moves)
            shuffle.push_back({{"from", Engine::Json::Tree::array({move.from.x, move.from.y})},
                               {"to", Engine::Json::Tree::array({move.to.x, move.to.y})}});
        m_Replay["replay"]["shuffles"].push_back(shuffle);
    };
    m_Tap = EventTap::Add([this](const TappedEvent& e) {
        if (!m_HaveLevel) return;
        const int frame = Engine::Time::frameCount() - m_StartFrame;
        if (e.bus == EventBus::Dispatcher && e.name == G::DROP_A_BLOCK) {
            if (const NormalLevelController* controller = Controller()) {
                // A drop waits until it may by itself; only a pause counts.
                AddRestWait(frame, /*always=*/false);
                m_Replay["actions"].push_back({{"drop", controller->GetCurrentSelectedX()}});
                m_Replay["replay"]["frames"].push_back(frame);
            }
        } else if (e.bus == EventBus::Dispatcher && e.name == G::USE_HELPER_BY_USER && e.data) {
            if (const auto* use = std::any_cast<UsingHelperByUser>(e.data)) {
                AddRestWait(frame, /*always=*/true);
                m_Replay["actions"].push_back({{"booster", HelperName(use->helperType)}});
                m_Replay["replay"]["frames"].push_back(frame);
            }
        } else if (e.bus == EventBus::Controller &&
                   (e.name == G::LEVEL_WIN || e.name == G::LEVEL_LOSE)) {
            // The board is still when a level is decided: keep the replay of it.
            std::string error;
            if (SaveCurrent(error).empty()) Engine::Debug::LogWarning("Replay not saved: " + error);
        }
    });
}

void ReplayRecorder::LateUpdate() {
    const NormalLevelController* controller = m_HaveLevel ? m_Controller.Get() : nullptr;
    // A cascade ends after this hook has seen its last frame busy: the board came to
    // rest at the time of that frame, where the replay's wait for rest ends too. A
    // level that was never busy rests from its first frame.
    const double now = Engine::Time::timeAsDouble();
    if (!controller || !IsAtRest(*controller)) {
        m_RestSince.reset();
        m_BusyAt = now;
    } else if (!m_RestSince) {
        m_RestSince = m_BusyAt.value_or(now);
    }
}

void ReplayRecorder::AddRestWait(int frame, bool always) {
    // The replay plays each action as soon as it may, while the player may have let
    // the board rest first: landing bounces and other tweens still move containers
    // for a moment, and a shuffle or a drop then meets them elsewhere. So an action
    // taken on a resting board waits for rest in the replay too, and as long again
    // as the player did (beyond kLongestSettle every tween is over).
    if (!m_RestSince) return;
    double rested = std::min(Engine::Time::timeAsDouble() - *m_RestSince, kLongestSettle);
    // Whole ten-thousandths, rounded down (but not a whole frame's worth below it by
    // a rounding error): the replay rounds up to whole frames.
    rested = std::floor(std::max(0.0, rested) * 1e4 + 0.01) / 1e4;
    if (!always && rested <= 0.0) return;
    m_Replay["actions"].push_back({{"untilStill", true}});
    m_Replay["replay"]["frames"].push_back(frame);
    if (rested <= 0.0) return;
    m_Replay["actions"].push_back({{"wait", rested}});
    m_Replay["replay"]["frames"].push_back(frame);
}

void ReplayRecorder::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    if (m_Tap) {
        EventTap::Remove(m_Tap);
        BaseLevelController::onLevelLoadStart = nullptr;
        BaseLevelController::onContentChosen = nullptr;
        NormalLevelController::onShuffled = nullptr;
    }
    m_Tap = 0;
}

void ReplayRecorder::OnLevelLoad(int level) {
    // A fresh seed per level, drawn from the run's own sequence: the replay starts
    // the generator from it and draws what the level drew.
    const std::uint32_t seed = Engine::Random::NextUInt();
    Engine::Random::InitState(seed);
    const std::string document = LevelDocument(level);
    m_Replay = {{"levelNumber", level},
                {"actions", Engine::Json::Tree::array()},
                {"replay",
                 {{"documentHash", DocumentHash(document)},
                  {"levelSeed", seed},
                  {"frames", Engine::Json::Tree::array()},
                  {"contents", Engine::Json::Tree::array()},
                  {"shuffles", Engine::Json::Tree::array()},
                  {"version", Engine::Application::version()}}}};
    m_StartFrame = Engine::Time::frameCount();
    m_HaveLevel = true;
    m_RestSince.reset();
    m_BusyAt.reset();
    m_Controller = Controller();
}

Engine::Json::Tree ReplayRecorder::CurrentReplay() const {
    if (!m_HaveLevel) return nullptr;
    Engine::Json::Tree replay = m_Replay;
    replay["actions"].push_back({{"untilStill", true}});
    replay["replay"]["board"] = BoardSnapshot();
    return replay;
}

std::filesystem::path ReplayRecorder::SaveCurrent(std::string& error) {
    const Engine::Json::Tree replay = CurrentReplay();
    if (replay.is_null()) {
        error = "no level was played yet";
        return {};
    }
    const auto folder = ReplayFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return {};
    }
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // Saves within one millisecond still get names of their own, in order.
    static unsigned sequence = 0;
    char name[112];
    std::snprintf(name, sizeof name, "replay_%013lld_%04u_level_%d.json",
                  static_cast<long long>(stamp), sequence++ % 10000u,
                  replay.value("levelNumber", 0));
    const auto path = folder / name;
    {
        std::ofstream out(path, std::ios::trunc);
        out << replay.dump(1) << "\n";
        if (!out) {
            error = "cannot write " + path.string();
            return {};
        }
    }
    // The newest files are kept; names start with the time, so they sort by age.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind("replay_", 0) == 0)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + kKeptReplays < files.size(); ++i)
        std::filesystem::remove(files[i], ec);
    Engine::Debug::Log("Replay saved: " + path.string());
    return path;
}

}  // namespace Tavo::Modules
