#pragma once
// DataController: loads the player record once at awake, publishes it in Pool, and
// saves it: once at the end of a frame in which "SAVE_DATA" was raised (however many
// times), at once when the application pauses or quits, never while the game record
// says isDebugReset. Extra objects registered with SetAutoSaveObject are written
// with every save.
//
// A stored record that cannot be read is never overwritten silently: its stored form
// is first kept under "PlayerData.unreadable-<UTC time>" in the plain store and an
// error is logged, then the game starts with a fresh record.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ordered_map.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "flow/storage/data_service.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/pool.h"
#include "framework/registration.h"

namespace Tavo {

class GameConfig;

class DataController : public Engine::Behaviour,
                       public IController,
                       public IEventListener,
                       public IEventAwake,
                       public IEventStart,
                       public IEventLateUpdate,
                       public IEventPauseApp,
                       public IEventQuitApp {
public:
    static constexpr std::string_view PLAYER_DATA_KEY = "PlayerData";

    // Assigned by the scene; published in Pool at awake.
    std::shared_ptr<GameConfig> m_GameConfig;

    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
    void BehaviourLateUpdate(float deltaTime) override;
    void BehaviourPauseApp(bool isPause) override;
    void BehaviourQuitApp() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

    // Writes the record (and the auto-save objects) and flushes both stores, unless
    // isDebugReset is set.
    void SaveData();
    // Registers or replaces an object written under `saveDataKey` with every save.
    template <class T>
    void SetAutoSaveObject(const std::string& saveDataKey, std::shared_ptr<T> obj) {
        m_DictAutoSave.Set(saveDataKey, [obj, saveDataKey](IDataService& store) {
            store.SetObject(saveDataKey, *obj);
        });
    }
    // Reads an object from the encrypted store, with Pool's T as the default.
    template <class T>
    T LoadData(const std::string& saveDataKey) {
        return SecureStore().GetObject<T>(saveDataKey, *Pool::Get<T>());
    }

    PlayerSecret* playerSecret() const { return m_PlayerSecret.get(); }
    bool isNeedSaveData() const { return m_IsNeedSaveData; }

    // The services hub's stores (the hub is registered before any awake).
    static IDataService& SecureStore();
    static IDataService& NormalStore();

private:
    // The stored record, or `fallback` when there is none or it cannot be read.
    PlayerSecret ReadPlayerRecord(const PlayerSecret& fallback);

    Game* m_GameData = nullptr;
    std::shared_ptr<PlayerSecret> m_PlayerSecret;
    bool m_IsNeedSaveData = false;
    Engine::OrderedMap<std::string, std::function<void(IDataService&)>> m_DictAutoSave;
};

}  // namespace Tavo
