#pragma once
// PlayerSecret: the one persisted record of the player's progress, saved under
// "PlayerData" in the encrypted store. Its JSON object holds the fields below in
// declared order, then the properties in declared order (see DescribeJson); the
// currency and shop records travel only inside "CurrencyData" and "IapShopData".
// Booster balances change only through their properties, which notify the observer
// on every write, changed value or not.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "economy/currency_data.h"
#include "engine/json_record.h"
#include "engine/ordered_map.h"
#include "util/date_time.h"

namespace Tavo {

class PlayerSecret {
public:
    std::int64_t lastTickPlayTime = 0;   // ticks of the save before the latest save
    std::int64_t startTickPlayTime = 0;  // ticks of the latest save
    std::optional<std::string> lastVersion;
    int session = 0;  // loads of the record; 1 during the first run
    bool isNoAds = false;
    int gold = 0;   // legacy coin balance; seeds CurrencyData
    int level = 1;  // the next level to play
    int levelTracking = 1;
    int levelFirstTime = 0;
    int countPlayLevel = 0;
    int sessionStartLevel = 0;
    Engine::OrderedMap<std::string, std::string> dictUserVersion;  // app version -> A/B version
    int helperRainbowBlockAmount = 2;
    int helperShuffleAmount = 2;

    bool IsFirstTime() const { return session == 1; }
    // Sessions since the current level started; stays within int for any stored values.
    int LevelSessionCount() const;
    // Created with its defaults on first use.
    IapShopData& GetIapShopData();
    // Created empty on first use; a coin balance of 0 is seeded from `gold`.
    CurrencyData& GetCurrencyData();
    // The services hub's no-ads flag; the record itself keeps nothing for it.
    bool IsServiceNoAds() const;
    void SetIsServiceNoAds(bool value);
    [[deprecated("use GetCurrencyData()")]] int GetGold() const { return gold; }
    [[deprecated("use GetCurrencyData()")]] void SetGold(int value);
    int GetHelperRainbowBlockAmount() const { return helperRainbowBlockAmount; }
    void SetHelperRainbowBlockAmount(int value);
    int GetHelperShuffleAmount() const { return helperShuffleAmount; }
    void SetHelperShuffleAmount(int value);

    // Records `abVersion` for `version`: only when it has none yet, unless forced.
    void AddUserVersion(const std::string& version, const std::string& abVersion, bool isForceSet);
    void AddLevel() {
        if (level < std::numeric_limits<int>::max()) level += 1;
    }
    // Moves both save times forward to now; neither ever goes back, even when the
    // device clock does.
    void SaveLastPlayTime();
    // lastTickPlayTime, or now when it was never set.
    DateTime GetLastPlayDateTime() const;

    static void DescribeJson(Engine::Json::Shape<PlayerSecret>& s);

private:
    std::optional<CurrencyData> m_CurrencyData;
    std::optional<IapShopData> m_IapShopData;
};

}  // namespace Tavo
