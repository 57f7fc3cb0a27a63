/*
 * Answers ad requests without showing an ad: a load succeeds or fails by m_IsLoaded, while a show
 * reports an unskipped success without looking at that flag.
 */
#include "sdk/sdk_settings.h"
#include "services/i_ads_service.h"

namespace Tavo {

void AdsMock::Load(AdsEnum, AdsCallback callback) {
    AdsStateData::SafeInvoke(std::move(callback),
                             m_IsLoaded ? AdsEventArgs::DONE : AdsEventArgs::FAIL);
}

void AdsMock::Show(AdsEnum, AdsCallback callback) {
    AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::DONE_NO_SKIP);
}

// A density of 2 gives 100.
float AdsMock::GetBannerHeight() {
    // dpi / 160 * 50, with the platform's density standing for dpi / 160.
    return static_cast<float>(Sdk::SdkSettings::Get().screenDensity * 50.0);
}

}  // namespace Tavo
