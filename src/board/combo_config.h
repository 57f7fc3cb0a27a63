#pragma once
// ComboConfig: the combo configuration asset. Its remote record names the remote
// value that switches combo icons and banners on: "1" means on, anything else off.
// The record's default value stands while no remote or cached value exists (the
// shipped asset gives "1", so an offline game shows combos).

#include <string>

#include "engine/json_record.h"
#include "services/services_config.h"

namespace Tavo {

class IDataService;

namespace Features::Combo {

class ComboConfig {
public:
    // Without an asset: the key "combo_enabled", on by default.
    RemoteConfigData comboData = DefaultComboData();
    static RemoteConfigData DefaultComboData() {
        RemoteConfigData data;
        data.keyName = "combo_enabled";
        data.defaultValue = "1";
        return data;
    }

    // Whether combo feedback is on, from the remote data service (`remote` may be
    // null: the record's default decides).
    bool IsUsingComboByRemote(IDataService* remote) const;
    // The remote text of `key` as an integer (0 when missing or not an integer).
    int SearchConfigByKey(IDataService* remote, const std::string& key) const;

    static void DescribeJson(Engine::Json::Shape<ComboConfig>& s) {
        s.Field("comboData", &ComboConfig::comboData);
    }
};

}  // namespace Features::Combo

// The switch as the running game sees it: the loaded combo configuration read
// through the services hub's remote data (on when no configuration is loaded).
bool IsUsingComboInGame();

}  // namespace Tavo
