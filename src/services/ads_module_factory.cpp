#include "services/ads_module_factory.h"

#include "services/applovin_module.h"
#include "services/services_config.h"

namespace Tavo {

std::unique_ptr<IAdsService> CreateAdsModule(const ServicesConfig& config,
                                             std::function<void(bool)> initDone,
                                             PushEventAction pushEvent,
                                             std::function<void(AdsEnum, float)> onRevenue) {
    auto module = std::make_unique<ApplovinModule>();
    module->onAdRevenueAction = std::move(onRevenue);
    module->Init(config.ApplovinConfig, config.AmazonConfig_, true, true, std::move(initDone),
                 std::move(pushEvent));
    return module;
}

}  // namespace Tavo
