/*
 * Keeps the player's progress record and describes how it maps to JSON. Plain fields are saved as
 * they are, while properties go through accessors that derive a value, create a nested record on
 * demand, notify observers or reach into ServiceData. That last record has to be in Pool before
 * the service no-ads flag is read or set.
 */
#include "flow/player_secret.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/event_list.h"
#include "framework/observer.h"
#include "framework/pool.h"
#include "services/service_data.h"

namespace Tavo {

int PlayerSecret::LevelSessionCount() const {
    // The current session counts too: session 7 with a start in session 5 gives 3. The sum is done
    // in 64 bits because extreme stored values would overflow an int before the clamp could act.
    std::int64_t count = static_cast<std::int64_t>(session) - sessionStartLevel + 1;
    return static_cast<int>(std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

IapShopData& PlayerSecret::GetIapShopData() {
    // Creation waits for the first call, so merely reading this property also brings the record
    // into being.
    if (!m_IapShopData) m_IapShopData.emplace();
    return *m_IapShopData;
}

CurrencyData& PlayerSecret::GetCurrencyData() {
    if (!m_CurrencyData) m_CurrencyData = CurrencyData::InitNewData();
    if (m_CurrencyData->numberCoin == 0) m_CurrencyData->numberCoin = gold;
    return *m_CurrencyData;
}

bool PlayerSecret::IsServiceNoAds() const {
    return Pool::Get<ServiceData>()->isNoAds;
}
void PlayerSecret::SetIsServiceNoAds(bool value) {
    Pool::Get<ServiceData>()->isNoAds = value;
}

void PlayerSecret::SetGold(int value) {
    // Stored before the notification, so an observer that reads the balance in its callback sees
    // the new value; the two setters below keep the same order.
    gold = value;
    Observer::Notify(EventList::GamePlay::GOLD_CHANGE);
}
void PlayerSecret::SetHelperRainbowBlockAmount(int value) {
    helperRainbowBlockAmount = value;
    Observer::Notify(EventList::GamePlay::HELPER_RAINBOW_BLOCK_CHANGE);
}
void PlayerSecret::SetHelperShuffleAmount(int value) {
    helperShuffleAmount = value;
    Observer::Notify(EventList::GamePlay::HELPER_SHUFFLE_CHANGE);
}

void PlayerSecret::AddUserVersion(const std::string& version, const std::string& abVersion,
                                  bool isForceSet) {
    // Without the force flag the first A/B version recorded for an app version stays, and later
    // calls for it change nothing.
    if (isForceSet || !dictUserVersion.Contains(version)) dictUserVersion.Set(version, abVersion);
}

void PlayerSecret::SaveLastPlayTime() {
    // The order matters: the previous save time moves to lastTickPlayTime before the new one
    // replaces it. Saves at ticks 100 and 200 leave 100 and 200; if the clock then reads 150, both
    // become 200.
    lastTickPlayTime = std::max(lastTickPlayTime, startTickPlayTime);
    startTickPlayTime = std::max(lastTickPlayTime, DateTime::Now().Ticks());
}

DateTime PlayerSecret::GetLastPlayDateTime() const {
    return lastTickPlayTime == 0 ? DateTime::Now() : DateTime(lastTickPlayTime);
}

void PlayerSecret::DescribeJson(Engine::Json::Shape<PlayerSecret>& s) {
    using P = PlayerSecret;
    // The strings are the keys of the saved record. A member can be renamed freely, but a changed
    // string no longer matches records already saved.
    s.Field("lastTickPlayTime", &P::lastTickPlayTime)
        .Field("startTickPlayTime", &P::startTickPlayTime)
        .Field("lastVersion", &P::lastVersion)
        .Field("session", &P::session)
        .Field("isNoAds", &P::isNoAds)
        .Field("gold", &P::gold)
        .Field("level", &P::level)
        .Field("levelTracking", &P::levelTracking)
        .Field("levelFirstTime", &P::levelFirstTime)
        .Field("countPlayLevel", &P::countPlayLevel)
        .Field("sessionStartLevel", &P::sessionStartLevel)
        .Field("dictUserVersion", &P::dictUserVersion)
        .Field("helperRainbowBlockAmount", &P::helperRainbowBlockAmount)
        .Field("helperShuffleAmount", &P::helperShuffleAmount);
    // The first two are derived from session fields and have no setter, so there is nothing to
    // restore for them.
    s.Property("IsFirstTime", &P::IsFirstTime)
        .Property("LevelSessionCount", &P::LevelSessionCount)
        .Property("IapShopData", &P::GetIapShopData)
        .Property("CurrencyData", &P::GetCurrencyData)
        .Property("IsServiceNoAds", &P::IsServiceNoAds, &P::SetIsServiceNoAds);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The accessors are deprecated for ordinary callers, but the record still carries this key, so
    // the warning is turned off around this one statement.
    s.Property("Gold", &P::GetGold, &P::SetGold);
#pragma GCC diagnostic pop
    s.Property("HelperRainbowBlockAmount", &P::GetHelperRainbowBlockAmount,
               &P::SetHelperRainbowBlockAmount)
        .Property("HelperShuffleAmount", &P::GetHelperShuffleAmount, &P::SetHelperShuffleAmount);
}

}  // namespace Tavo
