#pragma once
// CurrencyData: the coin and gem balances, kept inside the player record. No bounds:
// spending code asks IsEnoughCurrency first. IapShopData: the shop's own record in
// the player record (when the free coin pack was last claimed).

#include <cstdint>

#include "engine/json_record.h"
#include "level_data/common_types.h"
#include "util/date_time.h"

namespace Tavo {

class CurrencyData {
public:
    std::int32_t numberCoin = 0;
    std::int32_t numberGem = 0;

    static CurrencyData InitNewData() { return CurrencyData{}; }

    // The balance of that currency; 0 for any other value.
    int GetRemainingCurrency(Features::Common::CurrencyType type) const;
    // Adds to that balance (nothing for any other value); with updateUI, raises
    // "Gameplay.UPDATE_CURRENCY" on the gameplay dispatcher.
    void CollectCurrency(int number, Features::Common::CurrencyType type, bool updateUI);
    // Subtracts from that balance and always raises "Gameplay.UPDATE_CURRENCY".
    void ConsumeCurrency(int number, Features::Common::CurrencyType type);
    bool IsEnoughCurrency(int number, Features::Common::CurrencyType type) const;

    static void DescribeJson(Engine::Json::Shape<CurrencyData>& s) {
        s.Field("numberCoin", &CurrencyData::numberCoin)
            .Field("numberGem", &CurrencyData::numberGem);
    }
};

class IapShopData {
public:
    // Two days back, so the free pack is claimable on the first run.
    DateTime lastTimeClaimedRewardPack = DateTime::Now().AddDays(-2);

    static void DescribeJson(Engine::Json::Shape<IapShopData>& s) {
        s.Field("lastTimeClaimedRewardPack", &IapShopData::lastTimeClaimedRewardPack);
    }
};

}  // namespace Tavo
