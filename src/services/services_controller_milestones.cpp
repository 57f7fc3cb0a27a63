// ServicesController: ad revenue milestones (ad-count milestones and the
// purchase-value report every tenth full-screen ad).
#include "engine/log.h"
#include "engine/preferences.h"
#include "sdk/social_sdk.h"
#include "services/services_controller.h"

namespace Tavo {

void ServicesController::InitMilestoneAd() {
    // Cleared first, so a repeated call without an event config leaves no milestones from the
    // earlier one.
    m_DictListMilestoneAd.clear();
    if (const AdjustAnalyticEventConfig* events = config->EventConfig())
        m_DictListMilestoneAd = events->GetListMilestone();
}

void ServicesController::PushEventMilestoneAd(RevAdType type, int count) {
    // Zero is a multiple of every milestone, so a count of 0 would fire them all.
    if (count <= 0) return;
    auto it = m_DictListMilestoneAd.find(type);
    if (it == m_DictListMilestoneAd.end()) return;
    const std::string prefix = ServiceData::GetPrefixEvent(type);
    // Each multiple fires, not just the first: with milestones 5 and 10, a count of 5 sends one
    // event and a count of 10 sends both. The map must not be rebuilt by an onPushEvent handler
    // during this loop, which still iterates over it.
    for (int m : it->second) {
        // The zero test has to come first, as count % 0 is undefined.
        if (m == 0 || count % m != 0) continue;
        std::string name = prefix + std::to_string(m);
        float v = m_ServiceData->GetValueToSumRevAd(type, m);
        float mark = m_ServiceData->GetDictMilestoneAd(type)[m];
        Engine::Debug::Log(name + " valueToSum:" + Engine::Json::FloatToTree(v).dump());
        Engine::Debug::Log(name + " lastRev:" + Engine::Json::FloatToTree(mark).dump());
        PushEvent(name, v, nullptr);
        m_ServiceData->SetValueToSumRevAd(type, m);
    }
}

void ServicesController::OnPushEvent(const std::string& name) {
    if (name != "show_full_ad" && name != "show_reward_ad") return;
    int total = m_EventCount->GetCount("show_full_ad") + m_EventCount->GetCount("show_reward_ad");
    if (total % 10 == 0) PushFBLogPurchase();
}

void ServicesController::PushFBLogPurchase() {
    if (!Sdk::SocialSdk::IsInitialized()) return;  // the mark stays for the next report
    Sdk::SocialSdk::LogPurchase(GetValueToSum(), "USD");
}

float ServicesController::GetValueToSum() {
    // A value stored under this key is taken over once into the service data, then deleted, so
    // later calls do not overwrite the newer mark with it.
    const std::string key(LAST_TOTAL_REV);
    if (Engine::PlayerPrefs::HasKey(key)) {
        m_ServiceData->lastRevFBPurchase = Engine::PlayerPrefs::GetFloat(key, 0.0f);
        Engine::PlayerPrefs::DeleteKey(key);
    }
    return m_ServiceData->GetRevFBPurchaseValueToSum();
}

// Finds the power of ten, at least 10, that leaves a single digit when number is divided by it: 7
// and 99 give 10, 250 gives 100, 1000 gives 1000. Nine rounds end at 1,000,000,000, the largest
// power of ten a 32-bit int holds.
int ServicesController::GetMilestone(int number) {
    int value = 1;
    for (int i = 0; i < 9; ++i) {
        value *= 10;
        if (number / value <= 9) break;
    }
    return value;
}

}  // namespace Tavo
