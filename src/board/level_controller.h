#pragma once
// The level controller: runs one level from loading to win or loss.
//
//   ILevelController      what the gameplay group sees
//   BaseLevelController   board building, objectives, win test, container placement
//   NormalLevelController aiming, release, landing, moves, the merge cascade
//                         (merge_cascade.cpp), boosters (level_boosters.cpp) and ties
//
// Every container and tie segment of a level lives under `levelObjectHolder` and
// comes from the object pool; DisposeLevel returns them all.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/gameplay_user_input.h"
#include "board/tutorial.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "level_data/common_types.h"
#include "level_data/level_data.h"
#include "level_data/level_item.h"
#include "level_data/level_loader.h"

namespace Tavo::Features::GamePlay {

class BaseBlockContainer;
class Grid;
class GridNode;
class JellyBlock;
class TieLineSegment;
struct BlockContainerLanded;

using Common::HelperType;
using Common::LoseType;
using Tutorial::FirstPlayTutorial;
using Tutorial::ITutorial;

// Shows the combo icon for the `count`-th merge group of a cascade at `position`.
// The combo layer installs one (and decides whether combos are switched on); without
// one the count and its event still happen and nothing is drawn.
using ComboVfxSpawner = std::function<void(Engine::Vector3 position, int count)>;
void SetComboVfxSpawner(ComboVfxSpawner spawner);
const ComboVfxSpawner& GetComboVfxSpawner();

class ILevelController {
public:
    virtual ~ILevelController() = default;
    // Builds level `level` (the player's level number) and hands out the first
    // container. The callback is accepted and never called.
    virtual void LoadLevel(int level, std::function<void()> onLevelLoadDone) = 0;
    // Stops the level's routines and returns everything it placed to the pool.
    virtual void DisposeLevel() = 0;
    // Routes the board input's pointer actions to this controller.
    virtual void SetUserInput(GamePlayUserInput* input) = 0;
    // A fresh definition of level `level`: catalogue text, id and move budget.
    virtual std::shared_ptr<NormalLevelData> GetLevelData(int level) = 0;
    // The tutorial of level `level`, or nullptr.
    virtual ITutorial* GetTutorial(int level) = 0;
};

class BaseLevelController : public Engine::Behaviour, public ILevelController {
public:
    enum class State : int32_t {
        Beginning = 0,
        Idling = 1,
        Controlling = 2,
        Merging = 3,
        LevelLose = 4,
        LevelWin = 5,
        Tutorial = 6,
    };

    Engine::Transform* levelObjectHolder = nullptr;
    GamePlayUserInput* userInput = nullptr;
    std::deque<LevelItemContainer> queueContainerData;
    State currentState = State::Beginning;
    ITutorial* currentTutorial = nullptr;

    void ChangeState(State state);
    State GetState() const { return currentState; }

    // Lowers the first matching objective by `amount`, never below 0. For Jelly the
    // match is the first any-colour objective (Default or Rainbow).
    void HandleAObjective(Common::ItemType itemType, int amount);
    // Lowers the objective of exactly that colour; a Rainbow lowers every
    // particular-colour objective.
    void HandleParticularColorObjective(Common::JellyType colour, int amount);
    // True when no objective has an amount above 0.
    bool IsCompleteLevel() const;

    // Places a container with `content`: on `node` when given, else at the board's
    // top centre as the container the player will hold.
    BaseBlockContainer* SpawnABlockContainer(const LevelItemContainer& content, GridNode* node);

    // The running definition (nullptr before the first load).
    NormalLevelData* GetLevelData() const { return m_LevelData.get(); }
    // The player's level number of the level loaded last (0 before the first load).
    int GetLevelNumber() const { return m_LevelNumber; }

    // --- virtual operations ---
    void SetUserInput(GamePlayUserInput* input) override;
    std::shared_ptr<NormalLevelData> GetLevelData(int level) override;
    // Places every start container of the definition on its node.
    virtual void SpawnAllStartBlocks(const NormalLevelData& definition);
    // Hands out the first container of the level.
    virtual void SpawnFirstDropBlock(const NormalLevelData& definition) = 0;
    // Hands out the next container, or loses the level when no move is left.
    virtual void SpawnNextBlock() = 0;
    // Pointer handlers, at world points.
    virtual void OnDrag(Engine::Vector3 point) = 0;
    virtual void OnPointerUp(Engine::Vector3 point) = 0;
    virtual void OnPointerDown(Engine::Vector3 point) = 0;
    // Applies a booster.
    virtual void UseHelper(HelperType helperType) = 0;
    ITutorial* GetTutorial(int level) override;
    void LoadLevel(int level, std::function<void()> onLevelLoadDone) override;
    void DisposeLevel() override;
    // Called first thing in every LoadLevel with the level number (replays seed the
    // random generator here, so a recording and its replay draw the same numbers).
    static inline std::function<void(int level)> onLevelLoadStart;
    // Called with the content of every container handed out, in order.
    static inline std::function<void(const LevelItemContainer&)> onContentChosen;

protected:
    Grid* GetGrid() const;
    // The content for the next held container: always generated (so every spawn
    // consumes the same random draws), replaced by the first prepared one if any.
    LevelItemContainer ChooseNextContent();
    // Returns a container to the pool; a container already parked is left alone.
    virtual void RecycleContainer(BaseBlockContainer* container);
    // Raises on the gameplay dispatcher.
    static void Dispatch(std::string_view eventName, const std::any& data = {});

    std::shared_ptr<NormalLevelData> m_LevelData;
    int m_LevelNumber = 0;
};

class NormalLevelController : public BaseLevelController {
public:
    FirstPlayTutorial* firstPlayTutorial = nullptr;
    // The game settings switches for overrides and ties (all set unless a developer
    // clears them), read at every load from `levelFeatureSource` when one is set:
    // the scene points it at the game-state record.
    LevelFeatureFlags levelFeatures;
    std::function<LevelFeatureFlags()> levelFeatureSource;

    // --- level lifecycle ---
    void LoadLevel(int level, std::function<void()> onLevelLoadDone) override;
    void DisposeLevel() override;
    ITutorial* GetTutorial(int level) override;

    // --- moves ---
    int MoveNumber() const { return m_MoveNumber; }
    // Stores max(value, 0) and raises "Gameplay.UpdateMoveCount" with it.
    void MoveNumber(int value);

    // --- containers and input ---
    void SpawnFirstDropBlock(const NormalLevelData& definition) override;
    void SpawnNextBlock() override;
    void OnDrag(Engine::Vector3 point) override;
    void OnPointerUp(Engine::Vector3 point) override;
    void OnPointerDown(Engine::Vector3 point) override;
    void UpdateCurrentBockContainerFollowPosition(Engine::Vector3 point);
    void OnBlockLanding(const BlockContainerLanded& landed);
    void PlayBounceAnimation(GridNode* node);

    // --- boosters ---
    void UseHelper(HelperType helperType) override;
    void DoHelperAddMove(int number);
    void DoHelperRemoveLines();
    void DoHelperRainbow();
    void DoHelperShuffle();
    // One container a shuffle moved: the node it stood on and the one it went to.
    struct ShuffleMove {
        Engine::Vector2Int from;
        Engine::Vector2Int to;
    };
    // Called with the outcome of every shuffle, in the order it was drawn.
    static inline std::function<void(const std::vector<ShuffleMove>&)> onShuffled;
    // Asked by every shuffle before it draws: an outcome to play instead (a replay
    // hands out the recorded ones), or none to draw one.
    static inline std::function<std::optional<std::vector<ShuffleMove>>()> nextShuffle;

    // --- ties ---
    void SpawnSquareTie(int level);
    void HandleTieLineSegments(BaseBlockContainer* container);
    const std::optional<std::vector<TieLineSegment*>>& GetTieLineSegments() const {
        return m_TieLineSegments;
    }

    // --- queries for tools and tests ---
    BaseBlockContainer* GetCurrentBlockContainer() const { return m_CurrentBlockContainer; }
    int GetCurrentSelectedX() const { return m_CurrentSelectedX; }
    int GetComboCount() const { return m_ComboCount; }
    // Releases accepted since the level loaded.
    int DropCount() const { return m_DropCount; }
    // True while a cascade routine runs or a released container is still falling.
    bool IsBusy() const { return m_RunningCascades > 0 || m_DropInFlight; }

    // --- engine hooks ---
    // Contract: every frame; the held container glides along x towards the aim.
    void Update() override;
    // Contract: hears the gameplay dispatcher's board and booster events while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    // Cascade (merge_cascade.cpp).
    Engine::Routine IEMergeCascade(GridNode* startNode);
    Engine::Routine CheckAndMergeFromGridNode(GridNode* node);
    Engine::Routine IEUpdateAllGrid();
    Engine::Routine IEMergeAfterRemoveLines(float fallTime);
    float IEMergeBlocks(const std::vector<JellyBlock*>& blocks);
    void ResolveAllBlockContainer(const std::vector<BaseBlockContainer*>& merged);
    float PlayAnimationResolveAllBlockContainer(const std::vector<BaseBlockContainer*>& merged);
    float ImpactNeighborMerge(const std::vector<BaseBlockContainer*>& neighbours);
    float ResolveCandyBlock(BaseBlockContainer* container);
    void SpawnComboVfx(Engine::Vector3 centre);
    bool IsInactive(const BaseBlockContainer* container) const;
    bool IsTopRowOccupied() const;
    // Moves the containers as `moves` say; false (nothing moved) when they do not
    // fit the board: a node that holds no shuffleable container, or one used twice.
    bool ApplyShuffle(const std::vector<ShuffleMove>& moves, const std::vector<GridNode*>& nodes,
                      const std::vector<BaseBlockContainer*>& containers);

    // Dispatcher handlers.
    void OnUseHelperEvent(const std::any& data);
    void OnCompleteTutorialEvent(const std::any& data);
    void OnBlockLandingEvent(const std::any& data);
    void OnResolvedCandyEvent(const std::any& data);
    void OnResolvedFrozenEvent(const std::any& data);
    void OnResolvedWoodenEvent(const std::any& data);
    void OnMergedJellyEvent(const std::any& data);
    void Listen(bool on);

    // Also forgets the ties bound to the container: it left the board without
    // breaking them, and its pooled object must not come back tied.
    void RecycleContainer(BaseBlockContainer* container) override;

    BaseBlockContainer* m_CurrentBlockContainer = nullptr;
    int m_CurrentSelectedX = 0;
    std::deque<BaseBlockContainer*> m_QueuePrioritizeContainers;
    std::deque<BaseBlockContainer*> m_InactiveContainers;
    float m_TargetX = 0.0f;
    int m_MoveNumber = 0;
    int m_ComboCount = 0;
    std::deque<std::function<void()>> m_QueueActionAfterMerge;
    std::optional<std::vector<TieLineSegment*>> m_TieLineSegments;

    int m_RunningCascades = 0;
    int m_DropCount = 0;
    bool m_DropInFlight = false;
    bool m_Listening = false;

    friend struct CascadeScope;
};

}  // namespace Tavo::Features::GamePlay
