/*
 * Decides whether combo feedback is on by reading a text value as an integer and comparing it with
 * 1. IsUsingComboInGame finds the configuration and the services, passes on the remote data or
 * null, and logs the answer when it changes.
 */
#include "board/combo_config.h"

#include <charconv>

#include "engine/log.h"
#include "flow/storage/data_service.h"
#include "framework/game_shortcuts.h"
#include "level_data/game_config.h"
#include "services/services_controller.h"

namespace Tavo {

namespace Features::Combo {

int ComboConfig::SearchConfigByKey(IDataService* remote, const std::string& key) const {
    // An empty default becomes "0", so a record without one counts as off.
    const std::string fallback = comboData.defaultValue.empty() ? "0" : comboData.defaultValue;
    const std::string text = remote ? remote->GetString(key, fallback) : fallback;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "1" gives 1, while "1x", " 1" and an
    // overflowing value give 0.
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

bool ComboConfig::IsUsingComboByRemote(IDataService* remote) const {
    return SearchConfigByKey(remote, comboData.Name()) == 1;
}

}  // namespace Features::Combo

bool IsUsingComboInGame() {
    const GameConfig* config = GameShortcuts::Config();
    if (!config || !config->comboConfig) return true;
    ServicesController* services = GameShortcuts::Services();
    const bool on =
        config->comboConfig->IsUsingComboByRemote(services ? &services->DataRemote() : nullptr);
    // Said once per change, so a designer sees the remote switch take effect.
    static int last = -1;
    // The initial -1 equals neither 0 nor 1, so the first call to get this far also logs.
    if (last != static_cast<int>(on)) {
        last = static_cast<int>(on);
        Engine::Debug::Log(std::string("Combo feedback ") + (on ? "on" : "off") + " (remote " +
                           config->comboConfig->comboData.Name() + ")");
    }
    return on;
}

}  // namespace Tavo
