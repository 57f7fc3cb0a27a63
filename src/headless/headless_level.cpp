#include "headless/headless_level.h"

#include <any>

#include "board/base_block_container.h"
#include "board/gameplay_events.h"
#include "board/gameplay_user_input.h"
#include "board/grid.h"
#include "board/level_controller.h"
#include "board/tutorial.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/event_listener.h"
#include "framework/pool.h"

namespace Tavo::Features::GamePlay {

namespace Events = EventList::GamePlay;

// Hears the level's outcome on the controller bus.
class LevelOutcomeListener : public Engine::Behaviour, public IEventListener {
public:
    // Contract: a controller-bus listener answers its own object's active flag.
    bool IsActive() const override { return gameObject()->activeSelf(); }
    // Contract: records wins, losses and continues; ignores everything else.
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override {
        if (gameEvent == Events::LEVEL_WIN) {
            won = true;
        } else if (gameEvent == Events::LEVEL_LOSE) {
            const auto* type = std::any_cast<Common::LoseType>(&param.p0);
            if (!type) return;
            if (!firstLoss) firstLoss = *type;
            if (!pendingLoss) pendingLoss = *type;
        } else if (gameEvent == Events::LEVEL_CONTINUE) {
            pendingLoss.reset();
        }
    }
    void Clear() {
        won = false;
        firstLoss.reset();
        pendingLoss.reset();
    }
    bool won = false;
    std::optional<Common::LoseType> firstLoss;
    std::optional<Common::LoseType> pendingLoss;  // until a continue
};

// ---- building and content ----------------------------------------------------------

HeadlessLevel::HeadlessLevel() {
    {
        Engine::ActivationBatch batch;
        m_EventRoot = Engine::GameObject::Create("EventController");
        m_EventRoot->AddComponent<EventController>();
        Engine::GameObject* outcome =
            Engine::GameObject::Create("LevelOutcome", m_EventRoot->transform());
        m_Outcome = outcome->AddComponent<LevelOutcomeListener>();

        m_GameplayRoot = Engine::GameObject::Create("GamePlay");
        Engine::GameObject* grid = Engine::GameObject::Create("Grid", m_GameplayRoot->transform());
        m_Grid = grid->AddComponent<Grid>();
        Engine::GameObject* level =
            Engine::GameObject::Create("NormalLevelController", m_GameplayRoot->transform());
        m_Controller = level->AddComponent<NormalLevelController>();
        Engine::GameObject* holder =
            Engine::GameObject::Create("LevelObjectHolder", m_GameplayRoot->transform());
        m_Controller->levelObjectHolder = holder->transform();
        Engine::GameObject* tutorial =
            Engine::GameObject::Create("FirstPlayTutorial", m_GameplayRoot->transform());
        m_Controller->firstPlayTutorial = tutorial->AddComponent<Tutorial::FirstPlayTutorial>();
        m_Controller->firstPlayTutorial->dragToMove =
            Engine::GameObject::Create("dragToMove", tutorial->transform());
        Engine::GameObject* input =
            Engine::GameObject::Create("BoardInput", m_GameplayRoot->transform());
        input->AddComponent<Engine::PointerEventTrigger>();  // the whole screen
        m_Input = input->AddComponent<GamePlayUserInput>();
    }
    m_Controller->SetUserInput(m_Input);
}

HeadlessLevel::~HeadlessLevel() {
    if (Engine::Object::IsAlive(m_Controller->GetInstanceID())) m_Controller->DisposeLevel();
}

void HeadlessLevel::UseConfig(std::shared_ptr<GameConfig> config) {
    Pool::Set<GameConfig>(std::move(config));
}

std::shared_ptr<GameConfig> HeadlessLevel::ConfigWithDocument(int levelNumber,
                                                              const std::string& documentText,
                                                              std::shared_ptr<GameConfig> base) {
    auto config = std::make_shared<GameConfig>();
    if (base) *config = *base;
    auto catalogue = std::make_shared<OriginalLevelConfig>();
    int count = std::max(levelNumber, 1);
    for (int id = 1; id <= count; ++id) {
        LevelConfigModel model;
        model.id = id;
        model.textAsset = "scenario_" + std::to_string(id) + ".json";
        model.SetText(documentText);
        catalogue->levelData.push_back(std::move(model));
    }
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
    m_Outcome->Clear();
    m_Controller->LoadLevel(levelNumber, [] {});
    m_StartMoves = m_Controller->MoveNumber();
    Step();
}

void HeadlessLevel::Dispose() {
    m_Controller->DisposeLevel();
    m_Outcome->Clear();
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
    if (continues && m_Outcome->pendingLoss) EventController::RaiseEvent(Events::LEVEL_CONTINUE);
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
        if (IsStill() && (IsDecided() || m_Controller->GetCurrentBlockContainer())) return true;
        Step();
    }
    return IsStill();
}

bool HeadlessLevel::WaitUntilReadyToDrop(int maxFrames) {
    using State = BaseLevelController::State;
    for (int i = 0; i <= maxFrames; ++i) {
        if (IsDecided()) return false;
        if (m_Controller->GetCurrentBlockContainer() && m_Controller->GetState() != State::Merging)
            return true;
        Step();
    }
    return false;
}

// ---- outcome -----------------------------------------------------------------------

bool HeadlessLevel::IsWon() const {
    return m_Outcome->won;
}

std::optional<Common::LoseType> HeadlessLevel::FirstLoss() const {
    return m_Outcome->firstLoss;
}

bool HeadlessLevel::IsLost() const {
    return m_Outcome->pendingLoss.has_value();
}

int HeadlessLevel::MovesUsed() const {
    return m_Controller->DropCount();
}

}  // namespace Tavo::Features::GamePlay
