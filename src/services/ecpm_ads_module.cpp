/*
 * Puts several ad sources behind the one ad interface. For a switched-on kind, loading runs as a
 * coroutine that asks the listed services one at a time, highest eCPM first, pausing between them
 * and stopping once a good enough ad is ready. Showing then compares the ads that are loaded at
 * that moment, so it does not depend on which request filled. Other kinds go straight to the
 * default service, and the coroutine lives on an engine behaviour that can be destroyed
 * independently of this module.
 */
#include "services/ecpm_ads_module.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/object.h"

namespace Tavo {
namespace {
// The JSON writer gives the shortest text that reads back to the same number: 2.5 logs as "2.5",
// where std::to_string would give "2.500000".
std::string Text(double ecpm) {
    return nlohmann::json(ecpm).dump();
}
}  // namespace

// The runner's instance ID is saved while the pointer is known to be good. Later liveness checks
// use that ID, because a destroyed runner must not be dereferenced to find out; a null runner is
// recorded as ID 0.
EcpmAdsModule::EcpmAdsModule(std::unique_ptr<IAdsService> defaultAds,
                             std::vector<std::unique_ptr<IAdsService>> listEcpmAds,
                             Engine::Behaviour* loadRunner)
    : m_ListEcpmAds(std::move(listEcpmAds)),
      m_DefaultAds(std::move(defaultAds)),
      m_LoadRunner(loadRunner),
      m_LoadRunnerId(loadRunner ? loadRunner->GetInstanceID() : 0) {}

EcpmAdsModule::~EcpmAdsModule() {
    // The routine refers to this module: it must not outlive it.
    if (m_LoadCoroutine && Engine::Object::IsAlive(m_LoadRunnerId))
        m_LoadRunner->StopCoroutine(m_LoadCoroutine);
}

bool EcpmAdsModule::IsUseEcpm(AdsEnum kind) const {
    auto it = m_IsUseEcpm.find(kind);
    return it != m_IsUseEcpm.end() && it->second;
}

void EcpmAdsModule::Load(AdsEnum kind, AdsCallback callback) {
    if (!IsUseEcpm(kind)) return m_DefaultAds->Load(kind, std::move(callback));
    if (!Engine::Object::IsAlive(m_LoadRunnerId)) {
        Engine::Debug::LogWarning(std::string(AdsEnumName(kind)) +
                                  " eCPM waterfall has no runner; loading the default ads");
        return m_DefaultAds->Load(kind, std::move(callback));
    }
    // Stopping the previous routine first keeps two waterfalls from asking the same services side
    // by side.
    if (m_LoadCoroutine) m_LoadRunner->StopCoroutine(m_LoadCoroutine);
    m_LoadCoroutine = m_LoadRunner->StartCoroutine(IELoad(kind, std::move(callback)));
}

Engine::Routine EcpmAdsModule::IELoad(AdsEnum kind, AdsCallback callback) {
    const std::string name = AdsEnumName(kind);
    for (std::size_t i = 0; i < m_ListEcpmAds.size(); ++i) {
        IAdsService& ads = *m_ListEcpmAds[i];
        if (ads.GetInfo(kind).empty()) continue;
        double ecpm = ads.GetEcpm(kind);
        // Tested at every step, since the bar falls down the list. With a loaded default at 5.0
        // and entries at 8.0 and 4.0, the 8.0 entry is still asked; at the next step 5.0 > 4.0
        // ends the routine with DONE.
        if (m_DefaultAds->IsLoaded(kind) && m_DefaultAds->GetEcpm(kind) > ecpm) {
            Engine::Debug::Log(name + " Already Loaded default ads better ecpm: " +
                               Text(m_DefaultAds->GetEcpm(kind)));
            AdsStateData::SafeInvoke(callback, AdsEventArgs::DONE);
            break;
        }
        IAdsService* loaded = nullptr;
        // Looks from the top again, up to and including the current entry, because a service asked
        // in an earlier step may have filled during the wait. The list order makes the first hit
        // the highest eCPM.
        for (std::size_t j = 0; j <= i && !loaded; ++j) {
            IAdsService& earlier = *m_ListEcpmAds[j];
            if (!earlier.GetInfo(kind).empty() && earlier.IsLoaded(kind)) loaded = &earlier;
        }
        if (loaded) {
            Engine::Debug::Log(name + " Already Loaded ads ecpm: " + Text(loaded->GetEcpm(kind)));
            AdsStateData::SafeInvoke(callback, AdsEventArgs::DONE);
            break;
        }
        Engine::Debug::Log(name + " Load ads ecpm:" + Text(ecpm));
        ads.Load(kind, callback);
        co_await Engine::WaitForSecondsRealtime(kLoadStepSeconds);
    }
    m_LoadCoroutine = {};
}

IAdsService& EcpmAdsModule::BestLoaded(AdsEnum kind) {
    IAdsService* choice = m_DefaultAds.get();
    // The starting choice must be a loaded ad if there is one. With an unloaded default at 9.0 and
    // a loaded entry at 3.0, the comparison below alone would keep the default.
    if (!choice->IsLoaded(kind)) {
        for (auto& ads : m_ListEcpmAds)
            if (ads->IsLoaded(kind)) {
                choice = ads.get();
                break;
            }
    }
    // The strict comparison keeps the current choice on a tie.
    for (auto& ads : m_ListEcpmAds)
        if (ads->IsLoaded(kind) && ads->GetEcpm(kind) > choice->GetEcpm(kind)) choice = ads.get();
    return *choice;
}

void EcpmAdsModule::Show(AdsEnum kind, AdsCallback callback) {
    if (!IsUseEcpm(kind)) return m_DefaultAds->Show(kind, std::move(callback));
    IAdsService& choice = BestLoaded(kind);
    Engine::Debug::Log(std::string(AdsEnumName(kind)) +
                       " Show Best Ecpm: " + Text(choice.GetEcpm(kind)));
    choice.Show(kind, std::move(callback));
}

bool EcpmAdsModule::IsLoaded(AdsEnum kind) {
    if (IsUseEcpm(kind))
        for (auto& ads : m_ListEcpmAds)
            if (ads->IsLoaded(kind)) return true;
    return m_DefaultAds->IsLoaded(kind);
}

// The listed services get the action only if the kind is already switched on, so SetUseEcpm has to
// come before this call.
void EcpmAdsModule::SetOnClick(AdsEnum kind, std::function<void()> action) {
    if (IsUseEcpm(kind))
        for (auto& ads : m_ListEcpmAds)
            ads->SetOnClick(kind, action);
    m_DefaultAds->SetOnClick(kind, std::move(action));
}

void EcpmAdsModule::Hide(AdsEnum kind) {
    if (IsUseEcpm(kind))
        for (auto& ads : m_ListEcpmAds)
            ads->Hide(kind);
    m_DefaultAds->Hide(kind);
}

}  // namespace Tavo
