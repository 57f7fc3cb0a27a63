/*
 * Builds the object tree of the developer tools, wires the panel to the engine and the services
 * through callbacks, and runs the root component over it. Build loads the settings into the
 * panel's view; the root's Awake then finds the tools among its children and copies those settings
 * into a file-level store, from which the log switch key and its default are read.
 */
#include "devtools/module_controller.h"

#include "devtools/cheat_code_builtin_entries.h"
#include "devtools/cheat_code_view.h"
#include "devtools/idfa_online_for_cheat_code.h"
#include "devtools/level_editor_view.h"
#include "devtools/log_viewer.h"
#include "devtools/show_fps.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "framework/controllers.h"
#include "framework/pool.h"
#include "level_data/asset_locator.h"
#include "level_data/game_config.h"
#include "services/services_controller.h"

namespace Tavo::Modules {
namespace {
// Holds default values until Awake fills it, so the log switch key is the configured one only
// after that.
CheatCodeConfig& Settings() {
    static CheatCodeConfig settings;
    return settings;
}

// The shipped allow-list of test devices: a JSON array of strings (empty when
// missing or unreadable).
std::vector<std::string> LoadPrebuildData() {
    std::vector<std::string> ids;
    const auto text = AssetLocator::ReadText(AssetLocator::Resolve("config/PrebuildData.json"));
    if (!text || text->empty()) return ids;
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(*text, &report);
    if (!tree || !tree->is_array()) return ids;
    // Entries that are not strings are skipped without failing the list: ["a", 5, "b"] gives a and
    // b.
    for (const auto& item : *tree)
        if (item.is_string()) ids.push_back(item.get<std::string>());
    return ids;
}
}  // namespace

CheatCodeConfig ModuleController::LoadSettings() {
    // A pooled configuration without a cheat code part falls through to the file as well.
    if (const auto* config = Pool::Get<GameConfig>(); config && config->cheatCodeConfig)
        return *config->cheatCodeConfig;
    std::vector<std::string> errors;
    auto loaded = LoadConfigFile<CheatCodeConfig>(
        AssetLocator::Resolve("config/cheat_code_config.json"), errors);
    // Reported as warnings, a level that ApplyLogFilter lets through even with the log switch off.
    for (const auto& error : errors)
        Engine::Debug::LogWarning(error);
    return loaded ? *loaded : CheatCodeConfig{};
}

std::string ModuleController::LOG_ENABLED_KEY() {
    return Settings().logEnabledKey;
}

void ModuleController::ApplyLogFilter() {
    const std::string key = LOG_ENABLED_KEY();
    // The editor wins over the preference, and a stored value wins over the configured default: a
    // stored 0 filters even when logEnabledWhenUnset is true. HasKey is what tells a stored 0 from
    // no value.
    const bool all = Engine::Application::isEditor() ||
                     (Engine::PlayerPrefs::HasKey(key) ? Engine::PlayerPrefs::GetInt(key) == 1
                                                       : Settings().logEnabledWhenUnset);
    Engine::Debug::SetFilterLevel(all ? Engine::LogType::Log : Engine::LogType::Warning);
}

void ModuleController::Build(Engine::GameObject& root) {
    Engine::GameObject* panel = Engine::GameObject::Create("CheatCode", root.transform());
    // Settings first: the panel builds itself from them when it wakes.
    panel->SetActive(false);
    auto* view = panel->AddComponent<CheatCodeView>();
    view->config = LoadSettings();
    view->device.isEditor = Engine::Application::isEditor();
    // The service is looked up at each call, not while building, so it may be registered later;
    // until then the id is empty.
    view->device.advertisingId = [] {
        auto* hub = Controllers::Get<ServicesController>();
        return hub ? hub->UserIDFA() : std::string();
    };
    view->device.requestAdvertisingId = [] {
        if (auto* hub = Controllers::Get<ServicesController>()) hub->RequestUserIdfa();
    };
    view->device.loadShippedAllowList = LoadPrebuildData;
    // The log viewer, opened from the panel, keeps the game's input while it shows.
    view->device.setGameInputEnabled = [](bool on) {
        // Switching off passes straight through; switching on is held back while either
        // full-screen view shows. A panel that closes under the open log viewer thus leaves the
        // game's input off.
        Engine::Input::SetGameInputEnabled(on && !LogViewer::IsShown() &&
                                           !LevelEditorView::IsShown());
    };
    IdfaOnlineForCheatCode::GOOGLE_SHEET_IDFA = view->config.googleSheetIdfa;
    view->device.checkOnlineAllowList = [](const std::string& id, std::function<void(bool)> done) {
        IdfaOnlineForCheatCode::CheckContainInOnlineIDFA(id, std::move(done));
    };
    Engine::GameObject* fps = Engine::GameObject::Create("ShowFPS", root.transform());
    // Made inactive before the component is added, so the read-out does not wake, and hooks in no
    // drawer, until it is switched on.
    fps->SetActive(false);
    fps->AddComponent<ShowFPS>();
    Engine::GameObject* editor = Engine::GameObject::Create("LevelEditor", root.transform());
    editor->AddComponent<LevelEditorView>();
    // The panel wakes only here, with its settings and device callbacks in place.
    panel->SetActive(true);
    AddBuiltInEntries(*view);
    // Added last because its Awake searches the children: with no panel to find, it would load the
    // settings a second time and keep null pointers.
    root.AddComponent<ModuleController>();
}

void ModuleController::Awake() {
    // A second root goes with its whole object and returns before it can replace the settings or
    // the filter.
    if (instance && instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
    // The true argument includes inactive children; the frame-time read-out is still inactive at
    // this point.
    cheatCode = gameObject()->GetComponentInChildren<CheatCodeView>(true);
    showFps = gameObject()->GetComponentInChildren<ShowFPS>(true);
    levelEditor = gameObject()->GetComponentInChildren<LevelEditorView>(true);
    // Must precede ApplyLogFilter, which takes its key and default from this store.
    Settings() = cheatCode ? cheatCode->config : LoadSettings();
    Engine::Application::SetTargetFrameRate(60);
    ApplyLogFilter();
}

void ModuleController::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the surviving root.
    if (instance == this) instance = nullptr;
}

}  // namespace Tavo::Modules
