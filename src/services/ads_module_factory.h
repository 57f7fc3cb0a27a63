#pragma once
// CreateAdsModule: the ad module the hub binds on a device, over the ad mediation
// SDK. `initDone` gets true once the SDK is ready; `pushEvent` and `onRevenue`
// receive the revenue events of every paid impression.

#include <functional>
#include <memory>

#include "services/i_ads_service.h"
#include "services/service_data.h"

namespace Tavo {

class ServicesConfig;

std::unique_ptr<IAdsService> CreateAdsModule(const ServicesConfig& config,
                                             std::function<void(bool)> initDone,
                                             PushEventAction pushEvent,
                                             std::function<void(AdsEnum, float)> onRevenue);

}  // namespace Tavo
