/*
 * Plays levels on the real game scene by stepping the engine's runtime by hand. The constructor
 * loads the scene, keeps its controller, grid and input, and installs an event tap that records
 * wins and losses in m_Outcome. Load starts a level, the pointer methods and Drop feed it input,
 * and time moves only through Step, which the waiting methods call in turn. The outcome queries
 * read what the tap recorded, so they change only as events arrive or when Load and Dispose clear
 * it.
 */
#include "headless/headless_level.h"

#include <any>
#include <stdexcept>
#include <utility>

#include "app/game_scene.h"
#include "board/gameplay_events.h"
#include "board/gameplay_user_input.h"
#include "board/grid.h"
#include "board/level_controller.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/event_tap.h"
#include "framework/pool.h"

namespace Tavo::Features::GamePlay {

namespace Events = EventList::GamePlay;

// ---- building and content ----------------------------------------------------------

HeadlessLevel::HeadlessLevel(std::shared_ptr<GameConfig> config, bool boardLooks) {
    // The harness loads its own levels: the game controller does not start one.
    App::LoadGameScene({std::move(config), boardLooks, false});
    App::GamePlayPieces pieces = App::FindGamePlay();
    // Thrown before the tap is added, which matters because the destructor does not run for an
    // object whose constructor threw.
    if (!pieces.levelController || !pieces.grid || !pieces.userInput)
        throw std::logic_error("the game scene has no board");
    m_Grid = pieces.grid;
    m_Controller = pieces.levelController;
    // The id lets the destructor ask whether the controller still exists without touching a
    // pointer that may dangle.
    m_ControllerId = m_Controller->GetInstanceID();
    m_Input = pieces.userInput;
    // The callback captures this, so the tap must not outlive the object; the destructor removes
    // it.
    m_Tap = EventTap::Add([this](const TappedEvent& e) {
        if (e.bus != EventBus::Controller) return;
        if (e.name == Events::LEVEL_WIN) {
            m_Outcome.won = true;
        } else if (e.name == Events::LEVEL_LOSE) {
            // The pointer form of any_cast gives null for another payload type instead of
            // throwing; a loss without a readable type is not recorded.
            const auto* type = e.param ? std::any_cast<Common::LoseType>(&e.param->p0) : nullptr;
            if (!type) return;
            // firstLoss keeps the first reason for the whole level, while pendingLoss is cleared
            // by a continue. After lose, continue and lose again, firstLoss still has the first
            // reason and pendingLoss the second.
            if (!m_Outcome.firstLoss) m_Outcome.firstLoss = *type;
            if (!m_Outcome.pendingLoss) m_Outcome.pendingLoss = *type;
        } else if (e.name == Events::LEVEL_CONTINUE) {
            m_Outcome.pendingLoss.reset();
        }
    });
}

HeadlessLevel::~HeadlessLevel() {
    // Removed before the level is disposed, so events raised on the way no longer reach this
    // object.
    EventTap::Remove(m_Tap);
    if (Engine::Object::IsAlive(m_ControllerId)) m_Controller->DisposeLevel();
}

void HeadlessLevel::UseConfig(std::shared_ptr<GameConfig> config) {
    Pool::Set<GameConfig>(std::move(config));
}

// Works on a copy of `base`, whose own level catalogue pointer stays as it was. The copy gets a
// new catalogue with the document as its last entry.
std::shared_ptr<GameConfig> HeadlessLevel::ConfigWithDocument(int levelNumber,
                                                              const std::string& documentText,
                                                              std::shared_ptr<GameConfig> base) {
    auto config = std::make_shared<GameConfig>();
    if (base) *config = *base;
    auto catalogue = std::make_shared<OriginalLevelConfig>();
    // Entries below the level number only keep the ids counting, so the id equals
    // the number; they hold no text (a copy each made large numbers cost gigabytes).
    const int count = std::max(levelNumber, 1);
    catalogue->levelData.resize(static_cast<std::size_t>(count));
    for (int id = 1; id <= count; ++id)
        catalogue->levelData[static_cast<std::size_t>(id - 1)].id = id;
    LevelConfigModel& played = catalogue->levelData.back();
    played.textAsset = "scenario_" + std::to_string(count) + ".json";
    played.SetText(documentText);
    config->originalLevelConfig = std::move(catalogue);
    if (!config->customLevelConfig)
        config->customLevelConfig = std::make_shared<LevelV2::CustomLevelConfig>();
    return config;
}

void HeadlessLevel::Prepare(const std::vector<LevelItemContainer>& contents) {
    for (const LevelItemContainer& c : contents)
        m_Controller->queueContainerData.push_back(c);
}

void HeadlessLevel::Load(int levelNumber) {
    // Cleared before loading, so an event raised during the load already counts for the new level.
    // Dispose clears afterwards instead, so nothing raised while disposing remains.
    m_Outcome = {};
    m_Controller->LoadLevel(levelNumber, [] {});
    Step();
}

void HeadlessLevel::Dispose() {
    m_Controller->DisposeLevel();
    m_Outcome = {};
}

// ---- input -------------------------------------------------------------------------

void HeadlessLevel::PointerDown(Engine::Vector3 point) {
    m_Input->PointerDown(point);
}

void HeadlessLevel::Drag(Engine::Vector3 point) {
    m_Input->Drag(point);
}

void HeadlessLevel::PointerUp(Engine::Vector3 point) {
    m_Input->PointerUp(point);
}

// Waits until a container can be dropped, then presses and releases at the column's x, with
// columns one unit apart. True means the controller no longer holds a container after the release;
// false also covers a decided level and running out of frames.
bool HeadlessLevel::Drop(int column, int maxFrames) {
    if (!WaitUntilReadyToDrop(maxFrames)) return false;
    Engine::Vector3 point{static_cast<float>(column), m_Grid->GetCenter().y, 0.0f};
    PointerDown(point);
    PointerUp(point);
    return m_Controller->GetCurrentBlockContainer() == nullptr;
}

void HeadlessLevel::UseBooster(Common::HelperType helper) {
    // After a loss these two are the lose screen's continue, which says so first.
    bool continues =
        helper == Common::HelperType::AddMoves || helper == Common::HelperType::RemoveLines;
    // Raised before the booster's own event and only while a loss is pending. When the tap sees it
    // on the controller bus it resets pendingLoss, after which IsLost answers false.
    if (continues && m_Outcome.pendingLoss) EventController::RaiseEvent(Events::LEVEL_CONTINUE);
    Common::EventDispatcher::RaiseEvent(Events::USE_HELPER_BY_USER, UsingHelperByUser{helper});
}

// ---- stepping ----------------------------------------------------------------------

void HeadlessLevel::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Engine::Runtime::Step();
        ++m_Frames;
    }
}

bool HeadlessLevel::IsStill() const {
    return !m_Controller->IsBusy();
}

bool HeadlessLevel::RunUntilStill(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Stillness alone does not end the wait: an undecided level must also have a container in
        // hand. When the frames run out only stillness is reported, so true does not promise a
        // container.
        if (IsStill() && (IsDecided() || m_Controller->GetCurrentBlockContainer())) return true;
        Step();
    }
    return IsStill();
}

bool HeadlessLevel::WaitUntilReadyToDrop(int maxFrames) {
    using State = BaseLevelController::State;
    for (int i = 0; i <= maxFrames; ++i) {
        // Tested first, so a finished level answers false even if a container is still in hand.
        // With maxFrames 2 the loop checks up to three times, stepping after each check that finds
        // the board not ready.
        if (IsDecided()) return false;
        if (m_Controller->GetCurrentBlockContainer() && m_Controller->GetState() != State::Merging)
            return true;
        Step();
    }
    return false;
}

// ---- outcome -----------------------------------------------------------------------

bool HeadlessLevel::IsWon() const {
    return m_Outcome.won;
}

std::optional<Common::LoseType> HeadlessLevel::FirstLoss() const {
    return m_Outcome.firstLoss;
}

// Only an unanswered loss counts; after a continue this is false again, while FirstLoss still
// remembers the reason.
bool HeadlessLevel::IsLost() const {
    return m_Outcome.pendingLoss.has_value();
}

int HeadlessLevel::MovesUsed() const {
    return m_Controller->DropCount();
}

}  // namespace Tavo::Features::GamePlay
