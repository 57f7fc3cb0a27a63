#pragma once
// IapShopConfig: the coin prices of the game. What a booster costs and yields in the
// booster popup, what a continue costs on the lose screen, and the free coin pack's
// amount and cool-down. Loaded from assets/config, read-only at run time.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/json_record.h"
#include "level_data/common_types.h"

namespace Tavo {

struct HelperPrice {
    Features::Common::HelperType helperType = Features::Common::HelperType::RainbowBlock;
    int priceInCoin = 0;        // coins paid in the booster popup
    int resultByCoin = 0;       // boosters received when paying coins
    int resultByRewardAds = 0;  // boosters received for a rewarded ad

    static void DescribeJson(Engine::Json::Shape<HelperPrice>& s) {
        s.Field("helperType", &HelperPrice::helperType)
            .Field("priceInCoin", &HelperPrice::priceInCoin)
            .Field("resultByCoin", &HelperPrice::resultByCoin)
            .Field("resultByRewardAds", &HelperPrice::resultByRewardAds);
    }
};

struct LosePrice {
    Features::Common::LoseType loseType = Features::Common::LoseType::OutOfMoves;
    int basePrice = 0;            // coins for the first continue of a level
    int increasePerLoseTime = 0;  // added for each further loss in the same level

    // The price of a continue after the loseTime-th loss of the level (1 for the first):
    // basePrice + increasePerLoseTime × (loseTime − 1). Counts below 1 price as the first.
    int GetPrice(int loseTime) const;

    static void DescribeJson(Engine::Json::Shape<LosePrice>& s) {
        s.Field("loseType", &LosePrice::loseType)
            .Field("basePrice", &LosePrice::basePrice)
            .Field("increasePerLoseTime", &LosePrice::increasePerLoseTime);
    }
};

class IapShopConfig {
public:
    std::vector<HelperPrice> helperPrices;
    std::vector<LosePrice> losePrices;
    float durationForClaimReward = 0.0f;  // seconds of the free pack's cool-down
    int numberCoinClaimReward = 0;        // coins per free-pack claim

    // The first entry of that kind, in list order; nullptr when there is none.
    const HelperPrice* GetHelperPrice(Features::Common::HelperType type) const;
    const LosePrice* GetLosePrice(Features::Common::LoseType type) const;

    static void DescribeJson(Engine::Json::Shape<IapShopConfig>& s) {
        s.Field("helperPrices", &IapShopConfig::helperPrices)
            .Field("losePrices", &IapShopConfig::losePrices)
            .Field("durationForClaimReward", &IapShopConfig::durationForClaimReward)
            .Field("numberCoinClaimReward", &IapShopConfig::numberCoinClaimReward);
    }
    // Every booster kind and every lose type is priced, and no price or yield is
    // negative: a negative price would pay the player for spending.
    static void Validate(const IapShopConfig& c, Engine::Json::ReadReport& report);
    // The shipped prices, used when the asset cannot be read, so every look-up
    // still finds an entry.
    static IapShopConfig Defaults();
};

}  // namespace Tavo
