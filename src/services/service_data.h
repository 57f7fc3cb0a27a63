#pragma once
// ServiceData: the persisted service record (encrypted store, "ServiceData"): no-ads
// flags, the server-time policy, and the ad revenue sums with the marks of what each
// milestone last reported. RevMilestone: one cent milestone ("rev_all_ad_1_cent"),
// firing each time the total revenue passes the next multiple of its step.
//
// Sections: RevAdType and RevMilestone - ServiceData (fields, milestone maps,
// revenue intake).

#include <functional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "engine/ordered_map.h"
#include "services/ads_types.h"
#include "services/analytic_params.h"

namespace Tavo {

class AdjustAnalyticEventConfig;

enum class RevAdType : int { BANNER = 0, INTER = 1, REWARD = 2, INTER_N_REWARD = 3 };
const char* RevAdTypeName(RevAdType type);

class RevMilestone {
public:
    float step = 0.01f;   // dollars, positive
    float value = 0.01f;  // the next threshold
    std::string eventName;

    RevMilestone() = default;
    RevMilestone(std::string name, float stepDollars)
        : step(stepDollars), value(stepDollars), eventName(std::move(name)) {}

    // Starts the threshold at the first multiple of the step above `savedRev`.
    void InitRev(float savedRev);
    // True when `rev` reached the threshold; then moves it to the next multiple above.
    bool IsEnoughRev(float rev);
    // The revenue since the milestone last fired.
    float RaiseRev(float rev, float lastRev) const;
};

// Who pushes the hub's events (name, value, parameters).
using PushEventAction = std::function<void(const std::string&, float, AnalyticParams*)>;
using ParamProducer = std::function<AnalyticParams()>;

class ServiceData {
public:
    enum class TimeCheckType : int { AllOffline = 0, AllOnline = 1, Mix = 2 };

    bool isNoAds = false;
    bool isNoAdsReward = false;
    bool isInterFallbackForReward = false;
    TimeCheckType timeCheckType = TimeCheckType::AllOffline;
    float revTotalAd = 0.0f;
    float revInterAd = 0.0f;
    Engine::OrderedMap<int, float> dictMilestoneInter;
    float revRewardAd = 0.0f;
    Engine::OrderedMap<int, float> dictMilestoneReward;
    float revBannerAd = 0.0f;
    Engine::OrderedMap<int, float> dictMilestoneBanner;
    float revInterNReward = 0.0f;
    Engine::OrderedMap<int, float> dictMilestoneRewardNInter;
    float lastRevFBPurchase = 0.0f;
    // Keyed by the step's text ("0.01").
    Engine::OrderedMap<std::string, float> dictMilestoneCentRev;

    // Runtime state, rebuilt at start-up.
    Engine::OrderedMap<std::string, ParamProducer> dictCustomParams;
    PushEventAction m_PushEventAction;
    std::vector<RevMilestone> ListRevMilestones;
    std::vector<RevMilestone> m_ListSetup = {{"rev_all_ad_1_cent", 0.01f},
                                             {"rev_all_ad_5_cent", 0.05f},
                                             {"rev_all_ad_10_cent", 0.1f},
                                             {"rev_all_ad_50_cent", 0.5f},
                                             {"rev_all_ad_100_cent", 1.0f}};

    void Init(const AdjustAnalyticEventConfig* config, PushEventAction pushEvent);
    void InitRevMilestone(const AdjustAnalyticEventConfig* config);
    // The ad module's revenue callback.
    void OnAdRevenue(AdsEnum kind, float revenue);
    float GetRevAd(RevAdType type) const;
    Engine::OrderedMap<int, float>& GetDictMilestoneAd(RevAdType type);
    float GetValueToSumRevAd(RevAdType type, int milestone);
    void SetValueToSumRevAd(RevAdType type, int milestone);
    static std::string GetPrefixEvent(RevAdType type);
    void SetDictEventParam(const std::string& eventName, ParamProducer producer);
    float GetRevFBPurchaseValueToSum();

    static std::string StepKey(float step);
    static void DescribeJson(Engine::Json::Shape<ServiceData>& s);
};

}  // namespace Tavo
