#pragma once
// EcpmAdsModule: one ad service over a default service and a list of others ordered
// by eCPM, highest first (the order ServicesConfig::GetEcpmAdsWaterfall gives). For
// the kinds switched on with SetUseEcpm it loads down the list (a waterfall that
// stops at the first service already holding an ad at least as good) and shows the
// loaded ad of the highest eCPM; every other call, and every kind not switched on,
// goes to the default service only. The shipped game binds the mediation module on
// its own; this is for configurations with several ad sources.

#include <map>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "services/i_ads_service.h"

namespace Tavo {

class EcpmAdsModule : public IAdsService {
public:
    // Seconds of real time a listed service is given to load before the next is asked.
    static constexpr float kLoadStepSeconds = 2.5f;

    // `loadRunner` runs the waterfall routine (it must outlive this module or the
    // routine stops with it); `listEcpmAds` best eCPM first.
    EcpmAdsModule(std::unique_ptr<IAdsService> defaultAds,
                  std::vector<std::unique_ptr<IAdsService>> listEcpmAds,
                  Engine::Behaviour* loadRunner);
    ~EcpmAdsModule() override;

    void SetUseEcpm(AdsEnum kind, bool use) { m_IsUseEcpm[kind] = use; }
    bool IsUseEcpm(AdsEnum kind) const;

    std::string GetInfo(AdsEnum kind) override { return m_DefaultAds->GetInfo(kind); }
    bool IsAcceptGDPR() override { return m_DefaultAds->IsAcceptGDPR(); }
    // Switched-on kinds: restarts the waterfall; `callback` gets each asked service's
    // answer, or DONE when a good enough ad is already loaded.
    void Load(AdsEnum kind, AdsCallback callback) override;
    // Switched-on kinds: the loaded ad of the highest eCPM (the default's when none is).
    void Show(AdsEnum kind, AdsCallback callback) override;
    void SetOnClick(AdsEnum kind, std::function<void()> action) override;
    bool IsLoaded(AdsEnum kind) override;
    void Hide(AdsEnum kind) override;
    double GetEcpm(AdsEnum kind) override { return m_DefaultAds->GetEcpm(kind); }
    float GetBannerHeight() override { return m_DefaultAds->GetBannerHeight(); }

    // The service Show would use for the kind now.
    IAdsService& BestLoaded(AdsEnum kind);

private:
    Engine::Routine IELoad(AdsEnum kind, AdsCallback callback);

    std::vector<std::unique_ptr<IAdsService>> m_ListEcpmAds;
    std::unique_ptr<IAdsService> m_DefaultAds;
    Engine::Behaviour* m_LoadRunner = nullptr;
    int m_LoadRunnerId = 0;
    Engine::Coroutine m_LoadCoroutine;
    std::map<AdsEnum, bool> m_IsUseEcpm;
};

}  // namespace Tavo
