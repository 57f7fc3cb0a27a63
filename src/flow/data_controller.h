#pragma once
// DataController: loads the player record once at awake, publishes it in Pool, and
// saves it: once at the end of a frame in which "SAVE_DATA" was raised (however many
// times), at once when the application pauses or quits, never while the game record
// says isDebugReset. Extra objects registered with SetAutoSaveObject are written
// with every save.
//
// A stored record is never overwritten unread:
// - one that cannot be read (not decryptable, failing its check, not JSON, nested too
//   deeply, or no player record at all) is first kept, as stored, under
//   "PlayerData.unreadable-<UTC time>" (a name of its own) in the plain store and an
//   error is logged, then the game starts with a fresh record;
// - while the store cannot be opened (locked, read-only folder, disk full), play goes
//   on with a record in memory and nothing is written; every save tries again, and
//   once the store opens, a record stored there is read first and play goes on from
//   it;
// - without usable security settings the record can be neither read nor written: an
//   error says so at start, play goes on with a fresh record that is not saved, and
//   the run's exit code is kExitCodeNotSaved.
// Pause and quit close the store cleanly after their save. A quit that leaves
// progress unsaved (the store never opened, or its last save failed) says so and
// sets the run's exit code to kExitCodeNotSaved.

#include <functional>
#include <memory>
#include <optional>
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
    // The exit code of a run whose player record could not be saved at all.
    static constexpr int kExitCodeNotSaved = 3;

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
    // isDebugReset is set or the stored record could not be read yet (then it tries to
    // read it first). After the quit it also closes the store again.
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

    // Whether the stored record has been read (or found absent): only then is it
    // written.
    bool hasReadStoredRecord() const { return m_HasReadStoredRecord; }

    // The services hub's stores (the hub is registered before any awake).
    static IDataService& SecureStore();
    static IDataService& NormalStore();

private:
    // The stored record; nullopt when there is none or when it cannot be read (then
    // it has been kept aside and the error logged).
    std::optional<PlayerSecret> ReadPlayerRecord();
    // Reads the stored record into m_PlayerSecret if the store can be read now
    // (`adopted`: a stored record replaced the one in memory); false while it cannot.
    bool TryReadStoredRecord(bool* adopted = nullptr);
    // A new session of `m_PlayerSecret`: the session count and the version.
    void BeginSession();
    // Saves, then closes the store cleanly.
    void SaveAndClose();

    Game* m_GameData = nullptr;
    std::shared_ptr<PlayerSecret> m_PlayerSecret;
    bool m_IsNeedSaveData = false;
    bool m_HasReadStoredRecord = false;
    bool m_CanSave = true;  // false without usable security settings
    bool m_HasQuit = false;
    Engine::OrderedMap<std::string, std::function<void(IDataService&)>> m_DictAutoSave;
};

}  // namespace Tavo
