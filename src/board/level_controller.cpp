// Sections: base controller (objectives, placement, loading, disposal) - normal
// controller (loading, moves, holding and aiming, release, landing, next container,
// dispatcher handlers).
#include "board/level_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/base_block_container.h"
#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_sources.h"
#include "board/spawn_generation.h"
#include "board/tie_line_segment.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object_pool.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"

namespace Tavo::Features::GamePlay {

using Common::EventDispatcher;
using Common::ItemType;
using Common::JellyType;
namespace Events = EventList::GamePlay;

// ---- base controller ---------------------------------------------------------------

void BaseLevelController::ChangeState(State state) {
    if (currentState != state) currentState = state;
}

void BaseLevelController::Dispatch(std::string_view eventName, const std::any& data) {
    EventDispatcher::RaiseEvent(eventName, data);
}

Grid* BaseLevelController::GetGrid() const {
    return Pool::Get<Grid>();
}

// Stops at the first match, so a second objective of the same item type is left alone. Amount 2
// lowered by 5 ends at 0. Jelly objectives of a particular colour are passed over here and handled
// by HandleParticularColorObjective.
void BaseLevelController::HandleAObjective(ItemType itemType, int amount) {
    if (!m_LevelData) return;
    for (LevelObjective& o : m_LevelData->GetLevelObjectives()) {
        if (o.itemType != itemType) continue;
        if (itemType == ItemType::Jelly && o.jellyType != JellyType::Default &&
            o.jellyType != JellyType::Rainbow)
            continue;
        o.amount = std::max(0, o.amount - amount);
        return;
    }
}

void BaseLevelController::HandleParticularColorObjective(JellyType colour, int amount) {
    if (!m_LevelData) return;
    for (LevelObjective& o : m_LevelData->GetLevelObjectives()) {
        if (o.itemType != ItemType::Jelly) continue;
        // A rainbow goes through the whole list without returning, while another colour stops at
        // its first match. A rainbow merge of 3 thus takes 3 off both a 5 and a 2, leaving 2 and
        // 0.
        if (colour == JellyType::Rainbow) {
            if (o.jellyType != JellyType::Default && o.jellyType != JellyType::Rainbow)
                o.amount = std::max(0, o.amount - amount);
        } else if (o.jellyType == colour) {
            o.amount = std::max(0, o.amount - amount);
            return;
        }
    }
}

// Without a definition the level does not count as complete, but a definition with no objectives
// does.
bool BaseLevelController::IsCompleteLevel() const {
    if (!m_LevelData) return false;
    for (const LevelObjective& o : m_LevelData->GetLevelObjectives())
        if (o.amount > 0) return false;
    return true;
}

void BaseLevelController::SetUserInput(GamePlayUserInput* input) {
    userInput = input;
    if (!input) return;
    // These actions capture the controller, so the input must not call them after the controller
    // is destroyed.
    input->m_DragAction = [this](Engine::Vector3 p) { OnDrag(p); };
    input->m_PointerDownAction = [this](Engine::Vector3 p) { OnPointerDown(p); };
    input->m_PointerUpAction = [this](Engine::Vector3 p) { OnPointerUp(p); };
    // A press cut short (the window lost focus) drops nothing: the container stays in
    // hand where it was aimed and only the column highlight goes.
    input->m_PointerCancelAction = [this] {
        if (Grid* grid = GetGrid()) grid->HighlightCollum(-1);
    };
}

std::shared_ptr<NormalLevelData> BaseLevelController::GetLevelData(int level) {
    return BuildLevelDefinition(level);
}

ITutorial* BaseLevelController::GetTutorial(int) {
    return nullptr;
}

BaseBlockContainer* BaseLevelController::SpawnABlockContainer(const LevelItemContainer& content,
                                                              GridNode* node) {
    Grid* grid = GetGrid();
    const Engine::Prefab& prefab = ContainerTemplate(content.GetBlockContainerType());
    Engine::GameObject* object = Engine::ObjectPool::Spawn(prefab, levelObjectHolder);
    auto* container = object->GetComponent<BaseBlockContainer>();
    // The content is loaded, resolved and scaled before the object is activated, so a pooled
    // container does not appear with what it held last time.
    container->LoadData(content);
    container->Resolve();
    container->ForceAllBlockUpdateScale();
    object->SetActive(true);
    Engine::Vector2 centre = grid->GetCenter();
    // The starting place is half the board's height above its centre: 4 units up for a height of
    // 8. A given node overrides it below.
    object->transform()->SetPosition(
        {centre.x, centre.y + static_cast<float>(grid->GetHeight()) / 2.0f, 0.0f});
    if (node) {
        // The node's g and the container's position are set together. The board is searched
        // through g, so a container placed without it would be visible but not found.
        node->g = object;
        object->transform()->SetPosition(node->Get3DPosition());
    }
    return container;
}

void BaseLevelController::SpawnAllStartBlocks(const NormalLevelData& definition) {
    Grid* grid = GetGrid();
    Engine::Vector2Int size = definition.GetGridSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const LevelItemContainer* content = definition.GetLevelItemContainerAt(x, y);
            // A cell without content stays empty, and cells outside the grid as it was built are
            // skipped.
            if (!content || x >= grid->GetWidth() || y >= grid->GetHeight()) continue;
            SpawnABlockContainer(*content, grid->GetGridNode(x, y));
        }
}

LevelItemContainer BaseLevelController::ChooseNextContent() {
    // Empty tables used when no definition is loaded; being static, they outlive the call that
    // refers to them.
    static const ItemTypeProbabilities kNoItems;
    static const JellyTypeProbabilities kNoColours;
    LevelItemContainer content = ChooseNextContainerContent(
        queueContainerData, m_LevelData ? m_LevelData->GetItemTypeProbabilities() : kNoItems,
        m_LevelData ? m_LevelData->GetJellyTypeProbabilities() : kNoColours);
    if (onContentChosen) onContentChosen(content);
    return content;
}

void BaseLevelController::RecycleContainer(BaseBlockContainer* container) {
    if (container) Engine::ObjectPool::Recycle(container->gameObject());
}

// Fetches the definition, builds the grid to its size, announces the play area and then places the
// start containers. The grid must be initialised before the placing, which looks up its nodes.
void BaseLevelController::LoadLevel(int level, std::function<void()>) {
    if (onLevelLoadStart) onLevelLoadStart(level);
    m_LevelNumber = level;
    m_LevelData = GetLevelData(level);
    if (!m_LevelData) {
        // Nothing to build: the level stays empty rather than half made.
        Engine::Debug::LogError("Level " + std::to_string(level) + " cannot be loaded");
        // An empty definition is kept so that m_LevelData can still be dereferenced.
        // NormalLevelController::LoadLevel recognises it by its grid width of 0 and stops there.
        m_LevelData = std::make_shared<NormalLevelData>();
        return;
    }
    // Only level 1 queues its predefined containers. They go to the back of the queue, so contents
    // already waiting come out first.
    if (level == 1)
        for (const LevelItemContainer& c :
             m_LevelData->GetPredefinedSpawnItemContainerDataCollection())
            queueContainerData.push_back(c);

    Grid* grid = GetGrid();
    Engine::Vector2Int size = m_LevelData->GetGridSize();
    grid->Init(size.x, size.y, {1.0f, 1.0f}, {0.0f, 0.0f});
    // The last row exists but is hidden: in a grid 9 high that is row 8, leaving rows 0 to 7 in
    // view. DoHelperRemoveLines depends on this layout.
    if (size.y > 0) grid->HideRow(size.y - 1);
    grid->transform()->SetPosition({0.0f, 0.0f, static_cast<float>(size.y + 2)});
    Dispatch(Events::UPDATE_GAMEPLAY_AREA, UpdateGamePlayArea{grid->GetSize(), grid->GetCenter()});

    SpawnAllStartBlocks(*m_LevelData);
}

// Routines are stopped first, so that no cascade goes on working with containers that are being
// returned to the pool.
void BaseLevelController::DisposeLevel() {
    StopAllCoroutines();
    queueContainerData.clear();
    if (Grid* grid = GetGrid()) grid->Dispose();
    // Runs from the last child to the first, so the remaining indexes stay valid if recycling
    // takes a child out of the holder.
    if (levelObjectHolder)
        for (int i = levelObjectHolder->childCount() - 1; i >= 0; --i)
            Engine::ObjectPool::Recycle(levelObjectHolder->GetChild(i)->gameObject());
    if (currentTutorial) currentTutorial->Dispose();
    currentTutorial = nullptr;
}

// ---- normal controller: loading ----------------------------------------------------

ITutorial* NormalLevelController::GetTutorial(int level) {
    return level == 1 ? firstPlayTutorial : nullptr;
}

// Builds the board through the base class, hands out the first container, then applies tutorial,
// overrides and ties. The objectives and the move count are announced last, once the overrides are
// in.
void NormalLevelController::LoadLevel(int level, std::function<void()> onLevelLoadDone) {
    m_DropCount = 0;
    m_ComboCount = 0;
    BaseLevelController::LoadLevel(level, std::move(onLevelLoadDone));
    // A failed load leaves a grid of width 0; stopping here avoids handing out a container for a
    // board that was not built.
    if (m_LevelData->GetGridSize().x <= 0) return;
    // This comes before ApplyLevelOverrides, so the first content is chosen from the definition as
    // it was loaded.
    SpawnFirstDropBlock(*m_LevelData);

    ChangeState(State::Beginning);
    currentTutorial = GetTutorial(level);
    if (currentTutorial) {
        currentTutorial->StartTutorial();
        // Set after Beginning so that it wins; OnCompleteTutorialEvent puts the state back to
        // Beginning.
        ChangeState(State::Tutorial);
    }

    if (levelFeatureSource) levelFeatures = levelFeatureSource();
    ApplyLevelOverrides(*m_LevelData, level, levelFeatures);
    // Starts the level with an empty list rather than none, which also drops pointers to the
    // previous level's segments when ties are switched off.
    m_TieLineSegments.emplace();
    if (levelFeatures.isHaveSquareTie) SpawnSquareTie(level);

    Dispatch(
        Events::UPDATE_NEW_LEVEL_OBJECTIVES,
        UpdateNewLevelObjectives{m_LevelData->GetLevelObjectives(), m_LevelData->GetMoveCount()});
    MoveNumber(m_LevelData->GetMoveCount());
}

void NormalLevelController::DisposeLevel() {
    BaseLevelController::DisposeLevel();
    // These queues hold plain pointers to pooled containers and callbacks for the old board, so
    // nothing in them may survive into the next level.
    m_InactiveContainers.clear();
    m_QueuePrioritizeContainers.clear();
    m_QueueActionAfterMerge.clear();
    // The held container also sits under levelObjectHolder, so the base call has usually returned
    // it already; a second recycle leaves a parked container alone.
    if (m_CurrentBlockContainer) RecycleContainer(m_CurrentBlockContainer);
    m_CurrentBlockContainer = nullptr;
    if (m_TieLineSegments) m_TieLineSegments->clear();
    // Reset after the routines were stopped, otherwise IsBusy could stay true with nothing left to
    // finish the count.
    m_RunningCascades = 0;
    m_DropInFlight = false;
    m_DropCount = 0;
}

void NormalLevelController::SpawnSquareTie(int level) {
    if (!m_TieLineSegments) m_TieLineSegments.emplace();
    // Empties the list only. The segment objects belong to levelObjectHolder and go back to the
    // pool with its other children.
    m_TieLineSegments->clear();
    for (const LevelV2::TieSquareModel& square : GetTieSquares(level)) {
        Engine::GameObject* object =
            Engine::ObjectPool::Spawn(TieLineSegmentPrefab(), levelObjectHolder);
        auto* segment = object->GetComponent<TieLineSegment>();
        segment->Init(square.startPoint, square.endPoint);
        m_TieLineSegments->push_back(segment);
    }
}

void NormalLevelController::HandleTieLineSegments(BaseBlockContainer* container) {
    if (!m_TieLineSegments) return;
    auto& list = *m_TieLineSegments;
    // A container may be the end point of several ties and breaks them all. The iterator advances
    // only when nothing was erased, because erase already returns the next element: if A and B
    // match in A, B, C, only C remains.
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->IsEndPoint(container)) {
            (*it)->Dispose(container);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void NormalLevelController::RecycleContainer(BaseBlockContainer* container) {
    if (!container) return;
    // The ties are told before the object is parked, while the pointer still means this container.
    // The segments themselves stay in the list.
    if (m_TieLineSegments)
        for (TieLineSegment* segment : *m_TieLineSegments)
            segment->Forget(container);
    BaseLevelController::RecycleContainer(container);
}

// ---- normal controller: moves ------------------------------------------------------

void NormalLevelController::MoveNumber(int value) {
    // The event goes out even when the stored value does not change, for example when 0 is lowered
    // to -1 and clamped back to 0.
    m_MoveNumber = std::max(0, value);
    Dispatch(Events::UPDATE_MOVE_COUNT, m_MoveNumber);
}

// ---- normal controller: holding, aiming, release -----------------------------------

void NormalLevelController::SpawnFirstDropBlock(const NormalLevelData&) {
    // The aim is centred before the spawn; otherwise Update would pull the new container towards
    // an aim left from earlier.
    m_TargetX = GetGrid()->GetCenter().x;
    LevelItemContainer content = ChooseNextContent();
    m_CurrentBlockContainer = SpawnABlockContainer(content, nullptr);
}

void NormalLevelController::OnDrag(Engine::Vector3 point) {
    UpdateCurrentBockContainerFollowPosition(point);
}

void NormalLevelController::OnPointerDown(Engine::Vector3 point) {
    UpdateCurrentBockContainerFollowPosition(point);
}

// Turns a pointer position into an aim and a selected column. Only x counts: the column is looked
// up at the height of the board's centre, so the finger may be anywhere vertically.
void NormalLevelController::UpdateCurrentBockContainerFollowPosition(Engine::Vector3 point) {
    Grid* grid = GetGrid();
    // std::clamp below needs its lower limit to be no greater than the upper one, which a board
    // without columns may not provide.
    if (!grid || grid->GetWidth() <= 0) return;
    float left = grid->GetBottomLeft().x;
    float right = grid->GetTopRight().x - grid->GetNodeSize().x / 2.0f;
    float x = std::clamp(point.x, left, right);
    // The aim moves only while a container is held, but the selected column and its highlight
    // follow the pointer in either case.
    if (m_CurrentBlockContainer) m_TargetX = x;
    if (GridNode* node = grid->GetGridNode(Engine::Vector2{x, grid->GetCenter().y})) {
        m_CurrentSelectedX = node->x;
        grid->HighlightCollum(node->x);
    }
}

// Releases the held container into the selected column. A release during a merge is ignored
// entirely, and one with nothing in hand only clears the column colour.
void NormalLevelController::OnPointerUp(Engine::Vector3) {
    if (currentState == State::Merging) return;
    Grid* grid = GetGrid();
    // While the first tutorial runs, only column 0 is accepted. Any other column clears the
    // highlight and leaves the container in hand, with no move spent.
    if (currentTutorial && currentTutorial->IsRunning() && currentTutorial == firstPlayTutorial &&
        m_CurrentSelectedX != 0) {
        grid->ResetColor();
        return;
    }
    if (m_CurrentBlockContainer) {
        Engine::Transform* t = m_CurrentBlockContainer->transform();
        Engine::Vector3 p = t->position();
        GridNode* column = grid->GetGridNode(m_CurrentSelectedX, 0);
        // The glide in Update may not have reached the aim yet, so x is set to the column exactly
        // before the fall begins.
        if (column) p.x = column->Get2DPosition().x;
        t->SetPosition(p);
        m_CurrentBlockContainer->currentState = BaseBlockContainer::State::Falling;
        // Letting go of the pointer stops Update from steering the falling container and allows
        // SpawnNextBlock to hand out another.
        m_CurrentBlockContainer = nullptr;
        // Stays set until OnBlockLanding. Meanwhile IsBusy is true and a shuffle is put off.
        m_DropInFlight = true;
        ++m_DropCount;
        m_TargetX = grid->GetCenter().x;
        MoveNumber(MoveNumber() - 1);
        // Raised after the bookkeeping, so a listener finds the hand empty and the move already
        // counted.
        Dispatch(Events::DROP_A_BLOCK);
    }
    grid->ResetColor();
}

void NormalLevelController::Update() {
    if (!m_CurrentBlockContainer) return;
    Engine::Transform* t = m_CurrentBlockContainer->transform();
    Engine::Vector3 p = t->position();
    // Covers a share of the remaining distance, so the glide slows as it nears the aim. At 1/60 s
    // a frame the share is 0.5: from 0 towards 4 it goes to 2, then 3. At 1/30 s it arrives in one
    // step.
    p.x += (m_TargetX - p.x) * Engine::Time::deltaTime() * 30.0f;
    t->SetPosition(p);
}

// ---- normal controller: landing and the next container -----------------------------

void NormalLevelController::OnBlockLanding(const BlockContainerLanded& landed) {
    // Cleared before the node is checked, so a landing without a node does not leave the
    // controller busy.
    m_DropInFlight = false;
    GridNode* node = landed.gridNode;
    if (!node) return;
    // The node must hold the container before the bounce and the cascade start, since both look at
    // the board from this node.
    node->g = landed.blockContainer ? landed.blockContainer->gameObject() : nullptr;
    PlayBounceAnimation(node);
    StartCoroutine(IEMergeCascade(node));
}

// Passes the bounce down the column from the landing node and stops at the first empty node, at a
// container that cannot merge, or where there is no neighbour below.
void NormalLevelController::PlayBounceAnimation(GridNode* node) {
    Grid* grid = GetGrid();
    while (node) {
        BaseBlockContainer* c = node->GetBlockContainer();
        if (!c || !c->IsCanMerging()) break;
        c->PlayBounceAnimation();
        node = grid->GetNeighborByDirection(node, Grid::Direction::Down);
    }
}

void NormalLevelController::SpawnNextBlock() {
    // Keeps a held container from being replaced and left without an owner; callers that want a
    // new one must clear m_CurrentBlockContainer first.
    if (m_CurrentBlockContainer) return;
    // A level already won or lost still gets a container at 0 moves, so the loss below is not
    // announced a second time.
    if (MoveNumber() > 0 || currentState == State::LevelLose || currentState == State::LevelWin) {
        m_TargetX = GetGrid()->GetCenter().x;
        LevelItemContainer content = ChooseNextContent();
        if (content.levelItemDataCollection.empty())
            Engine::Debug::Log("Level item collection null");
        m_CurrentBlockContainer = SpawnABlockContainer(content, nullptr);
        return;
    }
    Engine::Debug::LogWarning("Level Lose");
    // The loss is raised through EventController with its reason as the second value, unlike the
    // board events, which go through Dispatch.
    EventController::RaiseEvent(Events::LEVEL_LOSE,
                                EventParam(std::any{}, std::any(LoseType::OutOfMoves)));
    ChangeState(State::LevelLose);
}

// ---- normal controller: dispatcher handlers ----------------------------------------

void NormalLevelController::Listen(bool on) {
    // Guards against registering twice, which could make one event lower an objective twice.
    if (on == m_Listening) return;
    m_Listening = on;
    struct Entry {
        std::string_view name;
        void (NormalLevelController::*handler)(const std::any&);
    };
    const Entry entries[] = {
        {Events::USE_HELPER_BY_USER, &NormalLevelController::OnUseHelperEvent},
        {Events::COMPLETE_TUTORIAL, &NormalLevelController::OnCompleteTutorialEvent},
        {Events::BLOCK_LANDING, &NormalLevelController::OnBlockLandingEvent},
        {Events::RESOLVED_CANDY_BLOCK, &NormalLevelController::OnResolvedCandyEvent},
        {Events::RESOLVED_FROZEN_BLOCK, &NormalLevelController::OnResolvedFrozenEvent},
        {Events::RESOLVED_WOODEN_BOX, &NormalLevelController::OnResolvedWoodenEvent},
        {Events::MERGED_JELLY_BLOCKS, &NormalLevelController::OnMergedJellyEvent},
    };
    for (const Entry& e : entries) {
        // Removal builds the callback from the same object and handler as registration did, so
        // both directions share this one table and a new event needs only an entry there.
        Common::EventCallback callback{this, e.handler};
        if (on)
            EventDispatcher::RegisterListener(e.name, callback);
        else
            EventDispatcher::UnregisterListener(e.name, callback);
    }
}

void NormalLevelController::OnEnable() {
    Listen(true);
}

void NormalLevelController::OnDisable() {
    Listen(false);
}

void NormalLevelController::OnUseHelperEvent(const std::any& data) {
    // The pointer form of any_cast gives null for another payload type, so a wrong payload is
    // ignored instead of throwing. The landing and jelly handlers rely on the same behaviour.
    if (const auto* r = std::any_cast<UsingHelperByUser>(&data)) UseHelper(r->helperType);
}

void NormalLevelController::OnCompleteTutorialEvent(const std::any&) {
    ChangeState(State::Beginning);
}

void NormalLevelController::OnBlockLandingEvent(const std::any& data) {
    if (const auto* r = std::any_cast<BlockContainerLanded>(&data)) OnBlockLanding(*r);
}

void NormalLevelController::OnResolvedCandyEvent(const std::any&) {
    // The payload is not read: one event counts as one candy. The frozen and wooden handlers count
    // the same way.
    HandleAObjective(ItemType::Candy, 1);
}

void NormalLevelController::OnResolvedFrozenEvent(const std::any&) {
    HandleAObjective(ItemType::Frozen, 1);
}

void NormalLevelController::OnResolvedWoodenEvent(const std::any&) {
    HandleAObjective(ItemType::WOODEN, 1);
}

void NormalLevelController::OnMergedJellyEvent(const std::any& data) {
    if (const auto* r = std::any_cast<MergedJellyBlocks>(&data)) {
        // One merge counts towards both kinds of objective. Four jellies of one colour take 4 off
        // the first any-colour objective and 4 off the objective for that colour.
        HandleAObjective(ItemType::Jelly, r->amount);
        HandleParticularColorObjective(r->jellyType, r->amount);
    }
}

}  // namespace Tavo::Features::GamePlay
