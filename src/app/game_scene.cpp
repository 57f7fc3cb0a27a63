#include "app/game_scene.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/boot_log_controller.h"
#include "app/replay_recorder.h"
#include "board/camera_controller.h"
#include "board/combo_config.h"
#include "board/gameplay_user_input.h"
#include "board/grid.h"
#include "board/level_controller.h"
#include "board/looks/board_looks.h"
#include "board/looks/candy_flight.h"
#include "board/looks/combo_icon.h"
#include "board/tutorial.h"
#include "devtools/cheat_code_controller.h"
#include "devtools/module_controller.h"
#include "economy/popup_buy_helper_in_game.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "flow/data_controller.h"
#include "flow/game.h"
#include "flow/game_controller.h"
#include "flow/gameplay_group.h"
#include "flow/sound_controller.h"
#include "flow/tutorial_controller.h"
#include "flow/ui_controller.h"
#include "framework/event_controller.h"
#include "framework/pool.h"
#include "framework/static_objects_container.h"
#include "level_data/game_config.h"
#include "screens/close_ads_panel.h"
#include "screens/confetti_group.h"
#include "screens/effect_group.h"
#include "screens/group_popup.h"
#include "screens/popup_setting.h"
#include "screens/screen_consent.h"
#include "screens/screen_home.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/toast.h"
#include "screens/ui_group.h"
#include "screens/ui_prefabs.h"
#include "sdk/test_ad_overlay.h"
#include "services/ab_test_controller.h"
#include "services/ads_controller.h"
#include "services/consent_controller.h"
#include "services/notification_behaviour.h"
#include "services/notification_controller.h"
#include "services/services_controller.h"

namespace Tavo::App {

using Engine::GameObject;
using namespace Features::GamePlay;

namespace {
GameSceneSettings& Settings() {
    static GameSceneSettings settings;
    return settings;
}

// One object of the scene: its name and what goes on it.
struct SceneNode {
    const char* name;
    void (*build)(GameObject& object);
};

// The board's particle effects go with the scene that installed them.
class BoardEffectsInstaller : public Engine::Behaviour {
public:
    // Contract: the scene is going; effects requested later are dropped.
    void OnDestroy() override {
        InstallBoardEffectParticles(nullptr);
        Features::Combo::UninstallComboIcons();
    }
};

// --- The scene's contents: add controllers and groups here. ---

// Under "StaticObjects/StaticControllers": live across scene loads.
const std::vector<SceneNode>& PersistentControllers() {
    static const std::vector<SceneNode> nodes = {
        {"BootLogPersistent", [](GameObject& o) { o.AddComponent<BootLogController>(); }},
        {"ServicesController", [](GameObject& o) { o.AddComponent<ServicesController>(); }},
    };
    return nodes;
}

// Under "EventController": belong to this scene.
const std::vector<SceneNode>& SceneControllers() {
    static const std::vector<SceneNode> nodes = {
        {"BootLog", [](GameObject& o) { o.AddComponent<BootLogController>(); }},
        {"DataController",
         [](GameObject& o) {
             const GameSceneSettings& settings = Settings();
             std::shared_ptr<GameConfig> config = settings.config;
             if (!config) {
                 config = GameConfig::Load();
                 // Levels edited in the developer panel of a shipped build.
                 config->originalLevelConfig->UseDocumentOverrides(
                     std::filesystem::path(Engine::Application::persistentDataPath()) / "levels");
             }
             if (settings.boardLooks) {
                 RegisterBoardLooks(*config);
                 InstallBoardEffectParticles(config->particleConfig);
                 config->gameplayConfig->prefabCandyForCollectingInGame = &CandyFlightTemplate();
                 // The combo configuration's remote switch, read at each combo.
                 Features::Combo::InstallComboIcons(IsUsingComboInGame);
                 o.AddComponent<BoardEffectsInstaller>();
             }
             if (!config->prefabConfig) config->prefabConfig = UIPrefabs::MakePrefabConfig();
             o.AddComponent<DataController>()->m_GameConfig = std::move(config);
         }},
        // Before the game controller: the first level starts on the applied variant.
        {"ABTestController", [](GameObject& o) { o.AddComponent<ABTestController>(); }},
        {"GameController",
         [](GameObject& o) {
             o.AddComponent<GameController>()->startLevelOnLaunch = Settings().startLevelOnLaunch;
         }},
        // After the game controller: a win has moved the player's level on when it hears it.
        {"NotificationController",
         [](GameObject& o) { o.AddComponent<Modules::NotificationController>(); }},
        {"UIController", [](GameObject& o) { o.AddComponent<UIController>(); }},
        {"TutorialController", [](GameObject& o) { o.AddComponent<TutorialController>(); }},
        {"AdsController", [](GameObject& o) { o.AddComponent<AdsController>(); }},
        {"SoundController", [](GameObject& o) { o.AddComponent<SoundController>(); }},
        {"CheatCodeController",
         [](GameObject& o) { o.AddComponent<Modules::CheatCodeController>(); }},
    };
    return nodes;
}

// "Groups/GamePlay": the board and everything that plays on it.
void BuildGamePlay(GameObject& root) {
    GameObject* camObj = GameObject::Create("GameplayCamera", root.transform());
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Engine::Camera>();
    // The screens are drawn by the canvas's own camera only, the test ads by theirs.
    cam->SetCullingMask(~((1u << Engine::UI::kUILayer) | (1u << Sdk::kTestAdOverlayLayer)));
    camObj->AddComponent<CameraController>()->mainGameplayCamera = cam;

    GameObject::Create("Grid", root.transform())->AddComponent<Grid>();
    auto* controller = GameObject::Create("NormalLevelController", root.transform())
                           ->AddComponent<NormalLevelController>();
    controller->levelObjectHolder =
        GameObject::Create("LevelObjectHolder", root.transform())->transform();
    controller->levelFeatureSource = [] {
        const Game* game = Pool::Get<Game>();
        return LevelFeatureFlags{game->isHaveLevelV2, game->isHaveLevelV3, game->isHaveSquareTie};
    };

    GameObject* tutorial = GameObject::Create("FirstPlayTutorial", root.transform());
    controller->firstPlayTutorial = tutorial->AddComponent<Features::Tutorial::FirstPlayTutorial>();
    GameObject* hint = GameObject::Create("dragToMove", tutorial->transform());
    hint->AddComponent<DragHintRenderer>()->SetSortingOrder(15);
    hint->SetActive(false);
    controller->firstPlayTutorial->dragToMove = hint;

    // The board's touch area takes the whole view; the engine turns screen points
    // into world points through the main camera (the gameplay camera).
    GameObject* input = GameObject::Create("BoardInput", root.transform());
    auto* trigger = input->AddComponent<Engine::PointerEventTrigger>();
    auto* userInput = input->AddComponent<GamePlayUserInput>();
    userInput->eventTrigger = trigger;
    controller->SetUserInput(userInput);

    auto* group = root.AddComponent<GamePlayGroup>();
    group->mainCamera = cam;
    group->normalLevelController = controller;
    group->gamePlayUserInput = userInput;
}

// "Groups/UI": the canvas and every screen and popup, in drawing order.
void BuildUI(GameObject& root) {
    auto* canvas = root.AddComponent<Engine::UI::Canvas>();
    auto* group = root.AddComponent<UIGroup>();
    group->canvas = canvas;
    group->groupPopup = root.AddComponent<GroupPopup>();
    ScreenInGame* inGame = ScreenInGame::Build(root.transform());
    ScreenHome* home = ScreenHome::Build(root.transform());
    ScreenLevelWin* win = ScreenLevelWin::Build(root.transform());
    ScreenLevelLose* lose = ScreenLevelLose::Build(root.transform());
    PopupSetting* setting = PopupSetting::Build(root.transform());
    group->groupPopup->popupSetting = setting;
    // Back in the level (play, next, retry, continue, replay): the result screens and
    // the settings shrink away, the home screen goes at once.
    inGame->listHideHaveEffect = {win, lose, setting};
    inGame->listHideNoEffect = {home};
    group->groupPopup->popupBuyHelperInGame = PopupBuyHelperInGame::Build(root.transform());
    CloseAdsPanel::Build(root.transform(), canvas);
    // Flying coins and confetti over the screens, under the toasts.
    GameObject* effects = GameObject::Create("EffectGroup", root.transform());
    effects->AddComponent<Engine::UI::RectTransform>()->SetStretch();
    effects->AddComponent<EffectGroup>()->effectPrefabs = {UIPrefabs::Coin()};
    ConfettiGroup::Build(root.transform());
    ToastGroup::Build(root.transform());
}

// Under "Groups": every group of the scene.
const std::vector<SceneNode>& SceneGroups() {
    static const std::vector<SceneNode> nodes = {
        {"GamePlay", BuildGamePlay},
        {"UI", BuildUI},
    };
    return nodes;
}

void AddNodes(Engine::Transform* parent, const std::vector<SceneNode>& nodes) {
    for (const SceneNode& node : nodes) {
        GameObject* object = GameObject::Create(node.name, parent);
        node.build(*object);
    }
}
}  // namespace

void SetGameSceneSettings(GameSceneSettings settings) {
    Settings() = std::move(settings);
}

const GameSceneSettings& GetGameSceneSettings() {
    return Settings();
}

void BuildGameScene() {
    // The developer tools' root: the first one made lives on through scene loads.
    GameObject* tools = GameObject::Create("ModuleController");
    Modules::ModuleController::Build(*tools);
    GameObject::Create("ReplayRecorder", tools->transform())
        ->AddComponent<Modules::ReplayRecorder>();

    if (Settings().consentGate) {
        ScreenConsent* screen = ScreenConsent::Build();
        auto* gate = screen->canvasConsent->AddComponent<ConsentController>();
        gate->canvasConsent = screen->canvasConsent;
        gate->loadingObj = screen->loadingObj;
        gate->panelConsent = screen->panelConsent;
        gate->btnConsentURL = screen->btnConsentURL;
        gate->btnAccept = screen->btnAccept;
    }
    GameObject* staticRoot = GameObject::Create("StaticObjects");
    auto* container = staticRoot->AddComponent<StaticObjectsContainer>();
    GameObject* staticParent = GameObject::Create("StaticControllers", staticRoot->transform());
    container->staticControllersParent = staticParent->transform();
    AddNodes(staticParent->transform(), PersistentControllers());
    // Schedules the reminders on pause and quit; lives as long as the static objects.
    GameObject::Create("NotificationBehaviour", staticRoot->transform())
        ->AddComponent<Modules::NotificationBehaviour>();

    GameObject* eventRoot = GameObject::Create("EventController");
    eventRoot->AddComponent<EventController>();
    AddNodes(eventRoot->transform(), SceneControllers());

    GameObject* groups = GameObject::Create("Groups");
    AddNodes(groups->transform(), SceneGroups());
}

void RegisterGameScene() {
    Engine::SceneManager::RegisterScene(std::string(kGameSceneName), [] { BuildGameScene(); });
}

void LoadGameScene(GameSceneSettings settings) {
    SetGameSceneSettings(std::move(settings));
    RegisterGameScene();
    Engine::SceneManager::LoadSceneImmediate(std::string(kGameSceneName));
}

GamePlayPieces FindGamePlay() {
    GamePlayPieces pieces;
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (!scene) return pieces;
    for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->name() != "Groups") continue;
        Engine::Transform* found = root->transform()->Find("GamePlay");
        if (!found) continue;
        pieces.root = found->gameObject();
        pieces.camera = pieces.root->GetComponentInChildren<Engine::Camera>(true);
        pieces.grid = pieces.root->GetComponentInChildren<Grid>(true);
        pieces.levelController = pieces.root->GetComponentInChildren<NormalLevelController>(true);
        pieces.userInput = pieces.root->GetComponentInChildren<GamePlayUserInput>(true);
        pieces.tutorial =
            pieces.root->GetComponentInChildren<Features::Tutorial::FirstPlayTutorial>(true);
        break;
    }
    return pieces;
}

}  // namespace Tavo::App
