// Sections: lifecycle - reading the stored record - saving.
#include "flow/data_controller.h"

#include <climits>
#include <exception>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "flow/storage/security_player_prefs.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/observer.h"
#include "level_data/game_config.h"
#include "services/services_controller.h"

namespace Tavo {

// ---- Lifecycle -------------------------------------------------------------------

IDataService& DataController::SecureStore() {
    return Controllers::Get<ServicesController>()->DataSecure();
}
IDataService& DataController::NormalStore() {
    return Controllers::Get<ServicesController>()->DataNormal();
}

void DataController::LocateController() {
    Controllers::Add(this);
}

bool DataController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}

void DataController::BehaviourAwake() {
    // Published before anything below reads from Pool or the stores.
    if (m_GameConfig) Pool::Set(m_GameConfig);
    m_GameData = Pool::Get<Game>();

    // The run plays on its own copy of Pool's record, which then takes the original's place in
    // Pool.
    m_PlayerSecret = std::make_shared<PlayerSecret>(*Pool::Get<PlayerSecret>());
    Pool::Set(m_PlayerSecret);
    // Checked before any read: with m_CanSave false, SaveData neither looks for a stored record
    // nor writes one.
    if (!SecurityPlayerPrefs::IsUsable()) {
        m_CanSave = false;
        Engine::Debug::LogError(
            "The player record can be neither read nor saved: the security settings are "
            "unusable (" +
            SecurityPlayerPrefs::UnusableReason() +
            "); this run plays with a fresh record that is not saved");
        Engine::Application::SetExitCode(kExitCodeNotSaved);
    } else if (!TryReadStoredRecord()) {
        Engine::Debug::LogError(
            "The saved progress cannot be read yet (the preference store did not open); "
            "playing on in memory, nothing is saved until it can be read");
    }
    // Runs after the read, so it counts on from the stored session when there is one.
    BeginSession();
}

void DataController::BeginSession() {
    // Stops at INT_MAX, since going past it would overflow a signed int.
    if (m_PlayerSecret->session < INT_MAX) m_PlayerSecret->session += 1;
    m_PlayerSecret->lastVersion = Engine::Application::version();
    Engine::Debug::Log("Application.version " + Engine::Application::version());
    Engine::Debug::Log("Player record: level " + std::to_string(m_PlayerSecret->level) +
                       ", session " + std::to_string(m_PlayerSecret->session) + ", coins " +
                       std::to_string(m_PlayerSecret->GetCurrencyData().numberCoin));
}

void DataController::BehaviourStart() {
    EventController::RaiseEvent(EventList::NONE);
}

void DataController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::SAVE_DATA) {
        m_IsNeedSaveData = true;
    } else if (gameEvent == EventList::GamePlay::APPLY_AB_TEST) {
        // m_GameData is a cached pointer, so it is fetched again in case Pool now holds another
        // Game.
        m_GameData = Pool::Get<Game>();
    }
}

void DataController::BehaviourLateUpdate(float) {
    if (m_IsNeedSaveData) SaveData();
}

void DataController::BehaviourPauseApp(bool isPause) {
    if (isPause) SaveAndClose();
}

void DataController::BehaviourQuitApp() {
    // Set before the save, so that this save and later ones close the stores again.
    m_HasQuit = true;
    SaveAndClose();
    // A run that ends with its progress only in memory has lost it: the exit code
    // tells whoever started it (a script, the bot, a tester).
    if (!m_CanSave || (m_GameData && m_GameData->isDebugReset)) return;
    // Both tests are needed: the first catches a store that never opened, the second a save that
    // did not reach it.
    if (m_HasReadStoredRecord && !Engine::PlayerPrefs::HasUnsavedChanges()) return;
    Engine::Debug::LogError("This run's progress was not saved to " +
                            Engine::PlayerPrefs::StorePath() + " (see the errors above)");
    Engine::Application::SetExitCode(kExitCodeNotSaved);
}

// ---- Reading the stored record ---------------------------------------------------

namespace {
// Why `tree` cannot be a stored player record; empty when it can.
std::string WhyNotAPlayerRecord(const Engine::Json::Tree& tree) {
    if (!tree.is_object()) return "it is JSON " + Engine::Json::KindName(tree) + ", not a record";
    const auto& shape = Engine::Json::ShapeOf<PlayerSecret>();
    // One known key is enough, so a record with missing or additional keys is still accepted. An
    // empty object {} has none and is refused.
    for (const auto& [key, value] : tree.items())
        if (shape.Find(key)) return {};
    return "it holds none of the player record's keys";
}

}  // namespace

// Returns the record, or nullopt after either finding nothing or keeping an unreadable one aside.
// Whatever goes wrong is gathered in problem, including exceptions from decoding and parsing, so
// none of those leaves the try block.
std::optional<PlayerSecret> DataController::ReadPlayerRecord() {
    IDataService& secure = SecureStore();
    const std::string key(PLAYER_DATA_KEY);
    std::string problem;
    try {
        if (secure.HasKey(key)) {
            // The JSON service refuses text too large or too deeply nested to read safely.
            auto tree =
                Controllers::Get<ServicesController>()->Json().ReadTree(secure.GetString(key, ""));
            problem = tree ? WhyNotAPlayerRecord(*tree) : "it is empty";
            if (problem.empty()) {
                // Filled separately, so a conversion that throws halfway leaves the record in play
                // untouched.
                PlayerSecret record;
                Engine::Json::FromTree(*tree, record);
                return record;
            }
        } else {
            // HasKey is also false when nothing is stored at all; this text is then dropped, as
            // the function returns before logging it.
            problem = "its integrity check failed";
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Nothing stored (the first run) is no problem; something stored that cannot be
    // read is kept for support before a fresh record can replace it.
    const std::string backupKey =
        Engine::PlayerPrefs::FreeKey(std::string(PLAYER_DATA_KEY) + ".unreadable-");
    if (!secure.KeepStoredFormAside(key, backupKey)) return std::nullopt;
    Engine::Debug::LogError("The stored player record cannot be read (" + problem +
                            "); it was kept under \"" + backupKey +
                            "\" and the game starts with a fresh record");
    // Writes the kept copy out now, before a later save puts the fresh record under the original
    // key.
    NormalStore().Save();
    return std::nullopt;
}

bool DataController::TryReadStoredRecord(bool* adopted) {
    if (adopted) *adopted = false;
    // Leaves m_HasReadStoredRecord false, which makes the next SaveData try again.
    if (!SecureStore().IsStoreReadable()) return false;
    // Set whatever the read brings: an absent record, or an unreadable one already kept aside, may
    // be overwritten from here on.
    m_HasReadStoredRecord = true;
    std::optional<PlayerSecret> stored = ReadPlayerRecord();
    if (!stored) return true;
    *m_PlayerSecret = std::move(*stored);
    // The stored values were moved into the existing object, so pointers from playerSecret() still
    // lead to the current record.
    if (adopted) *adopted = true;
    return true;
}

// ---- Saving ----------------------------------------------------------------------

void DataController::SaveData() {
    // Cleared before the early returns, so a skipped save is not repeated every frame but waits
    // for the next request, pause or quit.
    m_IsNeedSaveData = false;
    if (m_GameData && m_GameData->isDebugReset) return;
    if (!m_PlayerSecret) return;  // never loaded: nothing of ours to write
    // The store was closed at awake, so what it holds must be read before the first write. If
    // memory is at level 2 and the stored record at level 40, play goes on at 40 and the level 2
    // progress is dropped.
    if (m_CanSave && !m_HasReadStoredRecord) {
        const int level = m_PlayerSecret->level;
        bool adopted = false;
        if (!TryReadStoredRecord(&adopted)) return;  // still unavailable: nothing is written
        // The session counted at awake went with the replaced record, so the adopted one is
        // counted now: a stored session 7 becomes 8.
        if (adopted) {
            // The stored progress is the player's; this run's fresh record gives way.
            BeginSession();
            Engine::Debug::LogError(
                "The preference store opened only now; play goes on from the saved "
                "progress (level " +
                std::to_string(m_PlayerSecret->level) +
                ") instead of the fresh record this run started with (level " +
                std::to_string(level) + ")");
            // The values behind these events were just replaced, so observers have to read them
            // again.
            Observer::Notify(EventList::GamePlay::GOLD_CHANGE);
            Observer::Notify(EventList::GamePlay::HELPER_RAINBOW_BLOCK_CHANGE);
            Observer::Notify(EventList::GamePlay::HELPER_SHUFFLE_CHANGE);
        }
    }
    IDataService& secure = SecureStore();
    if (m_CanSave) {
        // Comes before SetObject so that the written record includes its change.
        m_PlayerSecret->SaveLastPlayTime();
        secure.SetObject(std::string(PLAYER_DATA_KEY), *m_PlayerSecret);
        for (auto& [key, write] : m_DictAutoSave)
            write(secure);
    }
    // Runs even when m_CanSave is false, so other data waiting in the stores is still written out.
    Controllers::Get<ServicesController>()->SaveData();
    if (m_HasQuit) Controllers::Get<ServicesController>()->CloseStores();
}

void DataController::SaveAndClose() {
    SaveData();
    // Closes even when SaveData returned early. After a quit this can be the second close in a
    // row, so CloseStores must tolerate that.
    Controllers::Get<ServicesController>()->CloseStores();
}

}  // namespace Tavo
