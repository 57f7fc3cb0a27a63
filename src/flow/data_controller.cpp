#include "flow/data_controller.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "level_data/game_config.h"
#include "services/services_controller.h"

namespace Tavo {
namespace {
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}
}  // namespace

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
    if (m_GameConfig) Pool::Set(m_GameConfig);
    m_GameData = Pool::Get<Game>();

    auto loaded = std::make_shared<PlayerSecret>(ReadPlayerRecord(*Pool::Get<PlayerSecret>()));
    Pool::Set(loaded);
    m_PlayerSecret = loaded;

    m_PlayerSecret->session += 1;
    m_PlayerSecret->lastVersion = Engine::Application::version();
    Engine::Debug::Log("Application.version " + Engine::Application::version());
    Engine::Debug::Log("Player record: level " + std::to_string(m_PlayerSecret->level) +
                       ", session " + std::to_string(m_PlayerSecret->session));
}

PlayerSecret DataController::ReadPlayerRecord(const PlayerSecret& fallback) {
    IDataService& secure = SecureStore();
    const std::string key(PLAYER_DATA_KEY);
    std::string problem;
    try {
        PlayerSecret record = secure.GetObject<PlayerSecret>(key, fallback);
        if (secure.HasKey(key)) return record;
        problem = "its integrity check failed";
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Nothing stored (the first run) is no problem; something stored that cannot be
    // read is kept for support before a fresh record can replace it.
    const std::string backupKey = key + ".unreadable-" + UtcStamp();
    if (!secure.KeepStoredFormAside(key, backupKey)) return fallback;
    Engine::Debug::LogError("The stored player record cannot be read (" + problem +
                            "); it was kept under \"" + backupKey +
                            "\" and the game starts with a fresh record");
    NormalStore().Save();
    return fallback;
}

void DataController::BehaviourStart() {
    EventController::RaiseEvent(EventList::NONE);
}

void DataController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::SAVE_DATA) {
        m_IsNeedSaveData = true;
    } else if (gameEvent == EventList::GamePlay::APPLY_AB_TEST) {
        m_GameData = Pool::Get<Game>();
    }
}

void DataController::BehaviourLateUpdate(float) {
    if (m_IsNeedSaveData) SaveData();
}

void DataController::BehaviourPauseApp(bool isPause) {
    if (isPause) SaveData();
}

void DataController::BehaviourQuitApp() {
    SaveData();
}

void DataController::SaveData() {
    m_IsNeedSaveData = false;
    if (m_GameData && m_GameData->isDebugReset) return;
    if (!m_PlayerSecret) return;  // never loaded: nothing of ours to write
    m_PlayerSecret->SaveLastPlayTime();
    IDataService& secure = SecureStore();
    secure.SetObject(std::string(PLAYER_DATA_KEY), *m_PlayerSecret);
    for (auto& [key, write] : m_DictAutoSave)
        write(secure);
    Controllers::Get<ServicesController>()->SaveData();
}

}  // namespace Tavo
