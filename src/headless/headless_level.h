#pragma once
// A level played without a window: loads the game's own scene (app/game_scene.h)
// and drives it with the frame loop at a fixed time step, pressing and releasing
// with world points and hearing the outcome on the event tap. Tests, the scenario
// runner, the level bot and the simulation benchmark all play through it, so they
// play exactly the objects the window plays.
//
// Sections: building and content, input, stepping, outcome.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "level_data/common_types.h"
#include "level_data/game_config.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

class Grid;
class NormalLevelController;
class GamePlayUserInput;

class HeadlessLevel {
public:
    // Loads the game scene (replacing the active one) with `config` (null: the
    // shipped one) and, when `boardLooks`, the board's drawings. The caller has reset
    // the runtime, configured its frame time and chosen the data folder.
    explicit HeadlessLevel(std::shared_ptr<GameConfig> config = {}, bool boardLooks = false);
    ~HeadlessLevel();
    HeadlessLevel(const HeadlessLevel&) = delete;
    HeadlessLevel& operator=(const HeadlessLevel&) = delete;

    // --- building and content ---
    // Publishes `config` in Pool for the next Load (replacing the scene's).
    static void UseConfig(std::shared_ptr<GameConfig> config);
    // A configuration whose catalogue plays `documentText` for `levelNumber` (the
    // catalogue counts up to it, so the level id equals the number; the entries
    // before it are empty); the overrides and templates of `base` are kept when given.
    static std::shared_ptr<GameConfig> ConfigWithDocument(int levelNumber,
                                                          const std::string& documentText,
                                                          std::shared_ptr<GameConfig> base = {});
    // Contents handed out before any generated one (queued ahead of the load).
    void Prepare(const std::vector<LevelItemContainer>& contents);
    // Loads the player's level `levelNumber` and runs one frame so that it starts.
    void Load(int levelNumber);
    void Dispose();

    // --- input (world points) ---
    void PointerDown(Engine::Vector3 point);
    void Drag(Engine::Vector3 point);
    void PointerUp(Engine::Vector3 point);
    // Waits until a container is held and a release would be accepted, then presses
    // and releases over `column`. False when the level ended or the wait timed out.
    bool Drop(int column, int maxFrames = 20000);
    // Raises "Gameplay.USE_HELPER_BY_USER" as a screen would. Add moves and remove
    // lines after a loss are the lose screen's continue: "GamePlay.LEVEL_CONTINUE"
    // goes first and the level is in play again.
    void UseBooster(Common::HelperType helper);

    // --- stepping ---
    void Step(int frames = 1);
    // The board is still: no cascade runs, nothing falls.
    bool IsStill() const;
    // Steps until still (and, unless the level is decided, a container is held).
    bool RunUntilStill(int maxFrames = 20000);
    bool WaitUntilReadyToDrop(int maxFrames = 20000);
    int FrameCount() const { return m_Frames; }

    // --- outcome ---
    bool IsWon() const;
    // The first loss raised, if any (kept after a continue).
    std::optional<Common::LoseType> FirstLoss() const;
    // A loss was raised and no continue followed.
    bool IsLost() const;
    bool IsDecided() const { return IsWon() || IsLost(); }
    int MovesUsed() const;

    NormalLevelController& Controller() const { return *m_Controller; }
    Grid& Board() const { return *m_Grid; }

private:
    // What the controller bus said about the level since the last load.
    struct Outcome {
        bool won = false;
        std::optional<Common::LoseType> firstLoss;
        std::optional<Common::LoseType> pendingLoss;  // until a continue
    };

    Grid* m_Grid = nullptr;
    NormalLevelController* m_Controller = nullptr;
    int m_ControllerId = 0;
    GamePlayUserInput* m_Input = nullptr;
    Outcome m_Outcome;
    int m_Tap = 0;
    int m_Frames = 0;
};

}  // namespace Tavo::Features::GamePlay
