// The stored secure value and the player record through the data controller's start
// in the real scene: whatever the store holds, the game starts with a usable record
// and never crashes. The first byte picks what the rest is: the record's JSON text
// stored through the encrypted store, or the raw stored value itself.
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "flow/data_controller.h"
#include "flow/player_secret.h"
#include "flow/storage/security_player_prefs.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/pool.h"
#include "headless/scratch_data_folder.h"
#include "services/services_controller.h"
#include "targets.h"

namespace WobbleFuzz {

using namespace Tavo;

int PlayerRecord(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Engine::Debug::SetStderrEnabled(false);
    static Headless::ScratchDataFolder folder;
    const bool rawValue = (data[0] & 1) != 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    Engine::Runtime::Reset();
    Engine::Application::SetPersistentDataPath(folder.path());
    FUZZ_CHECK(SecurityPlayerPrefs::IsUsable());
    SecurityPlayerPrefs::DeleteAll();
    if (rawValue)
        Engine::PlayerPrefs::SetString(SecurityPlayerPrefs::PhysicalKey("PlayerData"), rest);
    else
        SecurityPlayerPrefs::SetString("PlayerData", rest);
    Engine::PlayerPrefs::Save();
    Engine::PlayerPrefs::Close();

    Engine::SceneManager::RegisterScene("FuzzData", [] {
        Engine::GameObject* root = Engine::GameObject::Create("EventController");
        root->AddComponent<EventController>();
        // The data controller's stores belong to the services hub.
        Engine::GameObject::Create("ServicesController", root->transform())
            ->AddComponent<ServicesController>();
        Engine::GameObject::Create("DataController", root->transform())
            ->AddComponent<DataController>();
    });
    Engine::SceneManager::LoadSceneImmediate("FuzzData");
    Engine::Runtime::Step();
    const auto record = Pool::Get<PlayerSecret>();
    FUZZ_CHECK(record != nullptr);
    // A usable record: it writes and reads back as the same text.
    const std::string written = Engine::Json::ToJson(*record);
    auto again = Engine::Json::FromJson<PlayerSecret>(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(Engine::Json::ToJson(*again) == written);
    Engine::Runtime::Shutdown();
    Engine::Runtime::Reset();
    return 0;
}

}  // namespace WobbleFuzz
