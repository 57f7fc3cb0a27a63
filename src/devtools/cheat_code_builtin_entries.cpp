/*
 * Fills the developer panel with its general tools, each a caption plus a callback that runs when
 * the entry is used. Callbacks read the typed text or the chosen option from their CheatCodeParam,
 * act on preferences, engine or services, and may write a new caption back into it. They look up
 * the hub, the modules and the game record at the time of the press, so registration does not need
 * those to exist yet. Rejected values and test errors leave a callback as exceptions.
 */
#include "devtools/cheat_code_builtin_entries.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "devtools/cheat_code_input.h"
#include "devtools/cheat_code_view.h"
#include "devtools/log_viewer.h"
#include "devtools/module_controller.h"
#include "devtools/show_fps.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/time.h"
#include "flow/game.h"
#include "flow/storage/data_service.h"
#include "framework/controllers.h"
#include "framework/pool.h"
#include "services/event_count_module.h"
#include "services/services_controller.h"

namespace Tavo::Modules {
namespace {

// Plain preference keys for the two switches below; a key that was never set reads as 0.
constexpr const char* APPLOVIN_VERBOSE_LOGGING = "APPLOVIN_VERBOSE_LOGGING";
constexpr const char* ADJUST_SAND_BOX = "ADJUST_SAND_BOX";

// Looked up anew on each call and possibly null, so callers test the result.
ServicesController* Hub() {
    return Controllers::Get<ServicesController>();
}

std::string LogText() {
    // Only the Log level counts as enabled; a filter at Warning or stricter reads as disabled.
    return std::string("Debug Log: ") +
           (Engine::Debug::FilterLevel() == Engine::LogType::Log ? "enabled" : "disabled");
}

// A switch kept in the plain store as 0 / 1 under `key`, shown as "caption: 0|1".
void AddFlagEntry(CheatCodeView& view, const std::string& caption, const std::string& key) {
    // Captures copies, because the callback outlives this function's arguments. The preference is
    // read again on each call, so the caption shows what is stored.
    auto text = [caption, key] {
        return caption + ": " + std::to_string(Engine::PlayerPrefs::GetInt(key, 0));
    };
    view.Entries().AddCheatCodeButton(text(), [key, text](CheatCodeParam& entry) {
        // Only a stored 1 turns into 0; 0 or an unexpected value such as 5 turns into 1.
        Engine::PlayerPrefs::SetInt(key, Engine::PlayerPrefs::GetInt(key, 0) == 1 ? 0 : 1);
        Engine::PlayerPrefs::Save();
        entry.buttonText = text();
    });
}

// The key uses EventCountModule's own prefix so that both sides name the same counter. The field
// is prefilled with the count at registration and does not follow later changes. Using the entry
// replaces the stored count, it does not add to it.
void AddEventCountEntry(CheatCodeView& view, const std::string& caption, const std::string& event) {
    const std::string key = std::string(EventCountModule::COUNT_PREFIX) + event;
    view.Entries().AddCheatCodeButtonWithInput(
        caption,
        [key](CheatCodeParam& entry) {
            Engine::PlayerPrefs::SetInt(key, ParseInt(InputText(entry)));
            Engine::PlayerPrefs::Save();
        },
        {InputParam{"", std::to_string(Engine::PlayerPrefs::GetInt(key, 0))}});
}

}  // namespace

void ResetPlayerData() {
    // Raised before the wipe, because the game record is still in memory when Quit runs and the
    // reset only holds if it is not written back.
    if (auto* game = Pool::Get<Game>()) game->isDebugReset = true;
    Engine::PlayerPrefs::DeleteAll();
    Engine::PlayerPrefs::Save();
    Engine::Application::Quit();
}

void ResetPlayerDataWithoutChangeAb() {
    if (auto* game = Pool::Get<Game>()) game->isDebugReset = true;
    // Overwrites a single key in the secure store and leaves the plain preferences alone, which is
    // how the A/B assignment survives. Without a hub only the flag and the quit take effect.
    if (auto* hub = Hub()) {
        hub->DataSecure().SetString("PlayerData", "");
        hub->DataSecure().Save();
    }
    Engine::Application::Quit();
}

void AddBuiltInEntries(CheatCodeView& view) {
    CheatCodeEntries& entries = view.Entries();
    entries.AddCheatCodeButton("Show Reporter", [](CheatCodeParam&) {
        LogViewer::Show();
        // The panel is hidden after the viewer has been asked to show, which also gives input back
        // to the game.
        if (ModuleController* modules = ModuleController::instance; modules && modules->cheatCode)
            modules->cheatCode->Panel().SetCheatCodeState(ShowCheatCodeState::Hide);
    });
    entries.AddCheatCodeButton("Show FPS", [](CheatCodeParam& entry) {
        ModuleController* modules = ModuleController::instance;
        if (!modules || !modules->showFps) return;
        Engine::GameObject* fps = modules->showFps->gameObject();
        fps->SetActive(!fps->activeSelf());
        // The caption names what the next press will do, so it reads Hide FPS while the display is
        // active.
        entry.buttonText = fps->activeSelf() ? "Hide FPS" : "Show FPS";
    });
    entries.AddCheatCodeButton("Toggle Debug Log", [](CheatCodeParam& entry) {
        // Levels other than Log all switch to Log, and Log switches to Warning. The choice is
        // stored under the configured key as well as applied, so it outlasts this run.
        const bool enable = Engine::Debug::FilterLevel() != Engine::LogType::Log;
        Engine::Debug::SetFilterLevel(enable ? Engine::LogType::Log : Engine::LogType::Warning);
        Engine::PlayerPrefs::SetInt(ModuleController::LOG_ENABLED_KEY(), enable ? 1 : 0);
        Engine::PlayerPrefs::Save();
        entry.buttonText = LogText();
    });
    entries.AddCheatCodeButtonWithInput(
        "Time Scale",
        [](CheatCodeParam& entry) {
            const float scale = ParseFloat(InputText(entry));
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // too. Both 0 and 100 pass; 100.5 throws before the running scale is touched.
            if (!(scale >= 0.0f && scale <= 100.0f))
                throw std::out_of_range("time scale " + InputText(entry) + " is not 0 to 100");
            Engine::Time::SetTimeScale(scale);
        },
        {InputParam{"", std::string("2")}});
    entries.AddCheatCodeButton("RESET Player Data!!!!!",
                               [](CheatCodeParam&) { ResetPlayerData(); });
    entries.AddCheatCodeButtonWithDropdown(
        "Force Crash!!!!!",
        [](CheatCodeParam& entry) {
            const std::string how = entry.dropdownParam.selected();
            // Logged first, since nothing after the crash gets a chance to run.
            Engine::Debug::LogError("Force Crash: " + how);
            if (how == "AccessViolation") std::raise(SIGSEGV);
            if (how == "FatalError") std::terminate();
            // Serves the Abort choice and also catches a SIGSEGV whose handler returned, so the
            // callback never comes back.
            std::abort();
        },
        {"AccessViolation", "FatalError", "Abort"}, 0);
    entries.AddCheatCodeButtonWithDropdown(
        "Create Exception!!!!!",
        [](CheatCodeParam& entry) {
            // Chosen by position, so the option list below must keep the order of
            // CheatCodeExceptionType: 0 Exception, 1 OutOfRange, 2 Null.
            switch (entry.dropdownParam.value) {
                case static_cast<int>(CheatCodeExceptionType::OutOfRange): {
                    // Valid indices are 0 to 2, so at(3) throws std::out_of_range and the break is
                    // not reached. Plain indexing would not be checked.
                    std::array<int, 3> three{};
                    (void)three.at(3);
                    break;
                }
                case static_cast<int>(CheatCodeExceptionType::Null):
                    // Throws an error that can be caught instead of really dereferencing null,
                    // which could end the process.
                    throw std::logic_error("Object reference not set to an instance of an object");
                default:
                    throw std::runtime_error("Cheat Code Exception");
            }
        },
        {"Exception", "OutOfRange", "Null"}, 0);
    entries.AddCheatCodeButton("RESET Player Data but same AB test",
                               [](CheatCodeParam&) { ResetPlayerDataWithoutChangeAb(); });
    AddFlagEntry(view, "Applovin Verbose Log", APPLOVIN_VERBOSE_LOGGING);
    AddEventCountEntry(view, "Set count inter ad", "show_full_ad");
    AddEventCountEntry(view, "Set count reward ad", "show_reward_ad");
    entries.AddCheatCodeButton("Applovin MAX Mediation Debugger", [](CheatCodeParam&) {
        // The mediation stand-in has no debugger screen of its own.
        Engine::Debug::Log("Mediation debugger: not available in this build");
    });
    // Only the stored value changes here; no service is called.
    AddFlagEntry(view, "Adjust Sandbox", ADJUST_SAND_BOX);
    entries.AddCheatCodeButtonWithInput("Set Rev all ad",
                                        [](CheatCodeParam& entry) {
                                            // The text is parsed before the hub is looked up;
                                            // without a hub the value is then dropped.
                                            const float value = ParseFloat(InputText(entry));
                                            if (auto* hub = Hub()) hub->SetRevAllAd(value);
                                        },
                                        {InputParam{"", std::string("0")}});
}

}  // namespace Tavo::Modules
