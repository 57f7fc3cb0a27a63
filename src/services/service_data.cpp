/*
 * Adds up ad revenue by kind and in total, and pushes an event when the total reaches a
 * milestone's threshold. Init builds the milestone list and sets each threshold from the saved
 * marks, so the saved record must be loaded before it runs. OnAdRevenue then raises the sums, and
 * each milestone that fires reports the revenue since its mark and moves the mark to the current
 * total. The count milestones follow the same idea, but there the caller reads the difference and
 * moves the mark in two separate calls.
 */
#include "services/service_data.h"

#include <cmath>

#include "engine/log.h"
#include "services/adjust_analytic_event_config.h"

namespace Tavo {
namespace {
std::string Text(float v) {
    return Engine::Json::FloatToTree(v).dump();
}
// step * (floor(t / step) + 1): the first multiple of the step above t.
float NextMultiple(float step, float t) {
    // The cast drops the fraction, which equals floor for the non-negative sums expected here.
    // With step 0.5, t = 1.2 gives 2 + 1 = 3 steps, so 1.5; t = 1.5 gives 2.0. The step must not
    // be zero.
    return step * static_cast<float>(static_cast<long long>(t / step) + 1);
}
}  // namespace

const char* RevAdTypeName(RevAdType type) {
    switch (type) {
        case RevAdType::BANNER:
            return "BANNER";
        case RevAdType::INTER:
            return "INTER";
        case RevAdType::REWARD:
            return "REWARD";
        case RevAdType::INTER_N_REWARD:
            return "INTER_N_REWARD";
    }
    // Reached only by a number cast to RevAdType that matches none of its names.
    return "BANNER";
}

void RevMilestone::InitRev(float savedRev) {
    // Replaces the constructor's threshold, which is a single step, so multiples already passed in
    // an earlier session do not fire again.
    value = NextMultiple(step, savedRev);
    Engine::Debug::LogWarning("Init Rev:" + eventName);
    Engine::Debug::LogWarning("Init Last Rev:" + Text(savedRev));
    Engine::Debug::LogWarning("Init new milestone:" + Text(value));
}

bool RevMilestone::IsEnoughRev(float rev) {
    if (rev < value) return false;
    // Computed from the revenue, not by adding one step, so a jump over several multiples fires
    // once: with step 0.05, a rise from 0.03 to 0.17 moves the threshold straight to 0.20.
    value = NextMultiple(step, rev);
    Engine::Debug::Log(eventName + " new milestone: " + Text(value));
    return true;
}

float RevMilestone::RaiseRev(float rev, float lastRev) const {
    Engine::Debug::Log(eventName + " lastRev: " + Text(lastRev));
    Engine::Debug::Log(eventName + " valueToSum: " + Text(rev - lastRev));
    return rev - lastRev;
}

// This text links a milestone to its saved mark, so changing a step starts a new mark at 0.
// Milestones need different steps, since equal ones would share a mark.
std::string ServiceData::StepKey(float step) {
    return Text(step);
}

void ServiceData::Init(const AdjustAnalyticEventConfig* config, PushEventAction pushEvent) {
    InitRevMilestone(config);
    m_PushEventAction = std::move(pushEvent);
    // The four count-milestone maps always exist in this record.
}

void ServiceData::InitRevMilestone(const AdjustAnalyticEventConfig* config) {
    // Works on a copy, leaving m_ListSetup as it was. A given config's list is used even when it
    // is empty; the built-in one serves only a null config.
    ListRevMilestones = config ? config->GetListRevAllAdCentMilestone() : m_ListSetup;
    for (RevMilestone& m : ListRevMilestones) {
        float& mark = dictMilestoneCentRev[StepKey(m.step)];  // 0 when new
        m.InitRev(mark);
    }
}

// An interstitial or reward ad counts in its own sum and in the combined one. A kind outside the
// three branches raises only the total, which alone drives the milestones.
void ServiceData::OnAdRevenue(AdsEnum kind, float revenue) {
    revTotalAd += revenue;
    if (IsBanner(kind)) {
        revBannerAd += revenue;
        Engine::Debug::Log("Rev Banner:" + Text(revBannerAd));
    } else if (kind == AdsEnum::INTERSTITIAL) {
        revInterAd += revenue;
        revInterNReward += revenue;
        Engine::Debug::Log("Rev Inter:" + Text(revInterAd));
        Engine::Debug::Log("Rev Reward & Inter:" + Text(revInterNReward));
    } else if (kind == AdsEnum::REWARD) {
        revRewardAd += revenue;
        revInterNReward += revenue;
        Engine::Debug::Log("Rev Reward:" + Text(revRewardAd));
        Engine::Debug::Log("Rev Reward & Inter:" + Text(revInterNReward));
    }
    Engine::Debug::Log("Total Rev:" + Text(revTotalAd));
    for (RevMilestone& m : ListRevMilestones) {
        if (!m.IsEnoughRev(revTotalAd)) continue;
        float& mark = dictMilestoneCentRev[StepKey(m.step)];
        // The amount is all revenue since the last report, not the step. With step 0.01, mark
        // 0.012 and total 0.023, the threshold 0.02 is reached, 0.011 is pushed and the mark
        // becomes 0.023.
        float v = m.RaiseRev(revTotalAd, mark);
        mark = revTotalAd;
        if (m_PushEventAction) m_PushEventAction(m.eventName, v, nullptr);
    }
}

float ServiceData::GetRevAd(RevAdType type) const {
    switch (type) {
        case RevAdType::INTER:
            return revInterAd;
        case RevAdType::REWARD:
            return revRewardAd;
        case RevAdType::INTER_N_REWARD:
            return revInterNReward;
        default:
            return revBannerAd;
    }
}

// Must pair each type with the same kind of revenue as GetRevAd, because the two ValueToSum
// methods subtract one from the other.
Engine::OrderedMap<int, float>& ServiceData::GetDictMilestoneAd(RevAdType type) {
    switch (type) {
        case RevAdType::REWARD:
            return dictMilestoneReward;
        case RevAdType::INTER:
            return dictMilestoneInter;
        case RevAdType::INTER_N_REWARD:
            return dictMilestoneRewardNInter;
        default:
            return dictMilestoneBanner;
    }
}

// Leaves the mark's value alone, so repeated calls agree until SetValueToSumRevAd is called. With
// a sum of 1.2 and no mark the answer is 1.2; once marked, a sum of 1.5 gives 0.3. Asking about a
// new milestone adds a zero entry to the map.
float ServiceData::GetValueToSumRevAd(RevAdType type, int milestone) {
    float& mark = GetDictMilestoneAd(type)[milestone];
    return GetRevAd(type) - mark;
}

void ServiceData::SetValueToSumRevAd(RevAdType type, int milestone) {
    GetDictMilestoneAd(type).Set(milestone, GetRevAd(type));
}

std::string ServiceData::GetPrefixEvent(RevAdType type) {
    switch (type) {
        case RevAdType::INTER:
            return "rev_inter_";
        case RevAdType::REWARD:
            return "rev_reward_";
        case RevAdType::INTER_N_REWARD:
            return "rev_inter_n_reward_";
        default:
            return "rev_banner_";
    }
}

void ServiceData::SetDictEventParam(const std::string& eventName, ParamProducer producer) {
    // An empty producer is ignored, so it cannot be used to remove one already set.
    if (!producer) return;
    dictCustomParams.Set(eventName, std::move(producer));
}

// Reading also moves the mark, so call it once per report: a second call with no new revenue
// returns 0.
float ServiceData::GetRevFBPurchaseValueToSum() {
    Engine::Debug::Log("Last Rev For Purchase:" + Text(lastRevFBPurchase));
    float v = revTotalAd - lastRevFBPurchase;
    lastRevFBPurchase = revTotalAd;
    Engine::Debug::Log("Value to sum purchase:" + Text(v));
    return v;
}

void ServiceData::DescribeJson(Engine::Json::Shape<ServiceData>& s) {
    using S = ServiceData;
    // The members left out, such as the event callback and ListRevMilestones, are set up again by
    // Init or by their owners. The quoted names are the keys of the saved JSON, so renaming one
    // leaves its old value unread.
    s.Field("isNoAds", &S::isNoAds)
        .Field("isNoAdsReward", &S::isNoAdsReward)
        .Field("isInterFallbackForReward", &S::isInterFallbackForReward)
        .Field("timeCheckType", &S::timeCheckType)
        .Field("revTotalAd", &S::revTotalAd)
        .Field("revInterAd", &S::revInterAd)
        .Field("dictMilestoneInter", &S::dictMilestoneInter)
        .Field("revRewardAd", &S::revRewardAd)
        .Field("dictMilestoneReward", &S::dictMilestoneReward)
        .Field("revBannerAd", &S::revBannerAd)
        .Field("dictMilestoneBanner", &S::dictMilestoneBanner)
        .Field("revInterNReward", &S::revInterNReward)
        .Field("dictMilestoneRewardNInter", &S::dictMilestoneRewardNInter)
        .Field("lastRevFBPurchase", &S::lastRevFBPurchase)
        .Field("dictMilestoneCentRev", &S::dictMilestoneCentRev);
}

}  // namespace Tavo
