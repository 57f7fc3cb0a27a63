#include "services/ads_module_factory.h"

#include "services/services_config.h"

namespace Tavo {

std::unique_ptr<IAdsService> CreateAdsModule(const ServicesConfig&, std::function<void(bool)>,
                                             PushEventAction, std::function<void(AdsEnum, float)>) {
    // Nothing loaded until the mediation module is bound.
    return std::make_unique<AdsMock>(false);
}

}  // namespace Tavo
