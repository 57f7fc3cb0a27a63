#pragma once
// The four analytics sinks, in the hub's push order:
//   AnalyticEventMock       logs every event
//   FBAnalyticEvent         social SDK: every event; cached until the SDK is up
//   FirebaseAnalyticModule  analytics SDK: cached until ready, ignore list, once-only
//   AdjustAnalyticModule    attribution SDK: only events with a token, once-only
// BaseAnalyticModule holds the event configuration and the once-only bookkeeping.
// A cache that can never drain (an SDK that never comes up) is capped at
// kMaxCachedEvents: beyond it the oldest entry is dropped, with one log line per
// thousand dropped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytic_save_data.h"
#include "services/i_analytic_event.h"
#include "services/set_up_sdk.h"

namespace Tavo {

struct AnalyticEventData {
    std::string eventName;
    float value = 1.0f;
    AnalyticParams param;
};

// A bounded cache of events waiting for their SDK.
class AnalyticEventCache {
public:
    static constexpr std::size_t kMaxCachedEvents = 2000;
    explicit AnalyticEventCache(std::string owner) : m_Owner(std::move(owner)) {}
    void Add(AnalyticEventData event);
    std::vector<AnalyticEventData> TakeAll();
    std::size_t size() const { return m_Events.size(); }

private:
    std::string m_Owner;
    std::vector<AnalyticEventData> m_Events;
    long long m_Dropped = 0;
};

class BaseAnalyticModule : public IAnalyticEvent {
public:
    static constexpr std::string_view ANALYTIC_DATA_KEY = "AnalyticEventData";
    const AdjustAnalyticEventConfig* eventConfig = nullptr;

    void Init() override {}
    void Init(const AdjustAnalyticEventConfig* config) override { InitEventConfig(config); }
    void InitEventConfig(const AdjustAnalyticEventConfig* config) { eventConfig = config; }
    bool IsDisable() const override { return m_IsDisable; }
    void SetIsDisable(bool disable) override { m_IsDisable = disable; }

    // The published once-only record.
    static AnalyticSaveData& AnalyticData();
    // True when `name` is once-only and `type` already got it; otherwise records it
    // (for once-only events) and answers false.
    bool CheckPushedUniqueEvent(const std::string& name, AnalyticDataParamType type);
    static bool IsPushedUniqueEvent(const std::string& name, AnalyticDataParamType type);
    static void AddAnalyticSaveData(const std::string& name, AnalyticDataParamType type);

protected:
    bool m_IsDisable = false;
};

class AnalyticEventMock : public BaseAnalyticModule {
public:
    void PushCachedEvents() override {}
    void PushEvent(const std::string& name, float value, const AnalyticParams& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
};

class FBAnalyticEvent : public BaseAnalyticModule {
public:
    void PushCachedEvents() override;
    void PushEvent(const std::string& name, float value, const AnalyticParams& params) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    std::size_t CachedCount() const { return m_ListCachedEvents.size(); }

private:
    AnalyticEventCache m_ListCachedEvents{"Facebook"};
};

class FirebaseAnalyticModule : public BaseAnalyticModule {
public:
    FirebaseAnalyticModule(const ISetUpSdkService* firebaseSdk, std::vector<std::string> ignored)
        : m_FirebaseSDK(firebaseSdk), m_ListIgnoredEvent(std::move(ignored)) {}
    void PushCachedEvents() override;
    void PushEvent(const std::string& name, float value, const AnalyticParams& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    std::size_t CachedCount() const { return m_ListCachedEvents.size(); }
    // The SDK's event name: spaces and '-' become '_'.
    static std::string SdkEventName(std::string name);

private:
    bool IsReady() const { return m_FirebaseSDK && m_FirebaseSDK->IsReady(); }
    const ISetUpSdkService* m_FirebaseSDK;
    std::vector<std::string> m_ListIgnoredEvent;
    AnalyticEventCache m_ListCachedEvents{"Firebase"};
    Engine::OrderedMap<std::string, std::string> m_CacheSetProperty;
};

class AdjustAnalyticModule : public BaseAnalyticModule {
public:
    static constexpr std::string_view ADJUST_SANDBOX = "ADJUST_SAND_BOX";
    Engine::OrderedMap<std::string, std::string> DictEvent;
    bool hasDictEvent = false;

    void InitAdjust(const std::string& androidToken, const std::string& iosToken);
    void EnableThirdPartySharing();
    void SetListEventRev(std::vector<std::string> names) { m_ListEventRev = std::move(names); }
    void PushEventFullAd() {}
    void PushEventRewardAd() {}
    const std::string& AppID() const { return m_AppID; }

    void PushCachedEvents() override {}
    void PushEvent(const std::string& name, float value, const AnalyticParams& params) override;
    void SetUserProperty(const std::string&, const std::string&) override {}

private:
    std::string m_AppID;
    std::vector<std::string> m_ListEventRev;
};

}  // namespace Tavo
