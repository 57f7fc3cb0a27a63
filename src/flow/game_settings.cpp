/*
 * Passes both switches straight through to the services controller's plain store and keeps no copy
 * here, so a query reads what is stored at that moment.
 */
#include "flow/game_settings.h"

#include <string>

#include "engine/audio.h"
#include "framework/controllers.h"
#include "services/services_controller.h"

namespace Tavo::GameSettings {
namespace {
IDataService* Store() {
    auto* services = Controllers::Get<ServicesController>();
    return services ? &services->DataNormal() : nullptr;
}

bool Get(std::string_view key) {
    IDataService* store = Store();
    return store ? store->GetBool(std::string(key), true) : true;
}

void Set(std::string_view key, bool on) {
    // Without a services controller nothing is kept and later reads give the default, on.
    if (IDataService* store = Store()) {
        store->SetBool(std::string(key), on);
        store->Save();
    }
}
}  // namespace

bool IsSoundOn() {
    return Get(SOUND_KEY);
}

void SetSoundOn(bool on) {
    Set(SOUND_KEY, on);
    Engine::Audio::SetMuted(!on);
}

bool IsVibrateOn() {
    return Get(VIBRATE_KEY);
}

void SetVibrateOn(bool on) {
    Set(VIBRATE_KEY, on);
}

void ApplySound() {
    Engine::Audio::SetMuted(!IsSoundOn());
}

}  // namespace Tavo::GameSettings
