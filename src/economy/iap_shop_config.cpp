/*
 * Looks up and checks the shop's prices. The look-ups scan short lists and return null for a kind
 * that is not listed, Validate reports lists that would lead to that, and Defaults builds a
 * complete set in code. GetPrice turns a lose entry into the cost of one continue.
 */
#include "economy/iap_shop_config.h"

#include <cstdint>
#include <string>

namespace Tavo {

using Features::Common::HelperType;
using Features::Common::LoseType;

// With a base of 100 and an increase of 50, losses 1, 2 and 3 cost 100, 150 and 200. The sum is
// done in 64 bits so the cap below sees the true value.
int LosePrice::GetPrice(int loseTime) const {
    const std::int64_t times = loseTime > 1 ? loseTime - 1 : 0;
    const std::int64_t price = basePrice + static_cast<std::int64_t>(increasePerLoseTime) * times;
    // A long losing streak must not wrap round to a cheap or negative price.
    return price > INT32_MAX ? INT32_MAX : static_cast<int>(price);
}

// The pointer refers into the vector, so it is valid only while the list is neither changed nor
// destroyed.
const HelperPrice* IapShopConfig::GetHelperPrice(HelperType type) const {
    for (const auto& p : helperPrices)
        if (p.helperType == type) return &p;
    return nullptr;
}

const LosePrice* IapShopConfig::GetLosePrice(LoseType type) const {
    for (const auto& p : losePrices)
        if (p.loseType == type) return &p;
    return nullptr;
}

// Each problem is added to the report and checking goes on, so one pass lists them all. A new
// booster kind or lose type must be added to the loops here and to Defaults.
void IapShopConfig::Validate(const IapShopConfig& c, Engine::Json::ReadReport& report) {
    for (HelperType t : {HelperType::RainbowBlock, HelperType::Shuffle, HelperType::AddMoves,
                         HelperType::RemoveLines})
        if (!c.GetHelperPrice(t))
            report.Add("$.helperPrices",
                       "no entry for helperType " + std::to_string(static_cast<int>(t)));
    for (LoseType t : {LoseType::OutOfMoves, LoseType::OutOfSpace})
        if (!c.GetLosePrice(t))
            report.Add("$.losePrices",
                       "no entry for loseType " + std::to_string(static_cast<int>(t)));
    for (std::size_t i = 0; i < c.helperPrices.size(); ++i) {
        const auto& p = c.helperPrices[i];
        if (p.priceInCoin < 0 || p.resultByCoin < 0 || p.resultByRewardAds < 0)
            report.Add("$.helperPrices[" + std::to_string(i) + "]",
                       "expected a price and yields of 0 or more");
    }
    for (std::size_t i = 0; i < c.losePrices.size(); ++i) {
        const auto& p = c.losePrices[i];
        if (p.basePrice < 0 || p.increasePerLoseTime < 0)
            report.Add("$.losePrices[" + std::to_string(i) + "]",
                       "expected a base price and increase of 0 or more");
    }
    // Written as a negated comparison so that NaN, which fails every comparison, is reported too.
    if (!(c.durationForClaimReward >= 0.0f))
        report.Add("$.durationForClaimReward", "expected a duration of 0 or more");
    if (c.numberCoinClaimReward < 0)
        report.Add("$.numberCoinClaimReward", "expected a number of coins of 0 or more");
}

IapShopConfig IapShopConfig::Defaults() {
    IapShopConfig c;
    // The numbers follow the field order of HelperPrice: price, yield for coins, yield for an ad.
    c.helperPrices = {{HelperType::RainbowBlock, 150, 1, 1},
                      {HelperType::Shuffle, 100, 1, 1},
                      {HelperType::AddMoves, 100, 1, 1},
                      {HelperType::RemoveLines, 150, 1, 1}};
    c.losePrices = {{LoseType::OutOfMoves, 100, 50}, {LoseType::OutOfSpace, 150, 50}};
    // 14400 seconds is four hours.
    c.durationForClaimReward = 14400.0f;
    c.numberCoinClaimReward = 50;
    return c;
}

}  // namespace Tavo
