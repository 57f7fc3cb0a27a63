/*
 * Delivers game events to a log and three SDKs, each through its own PushEvent. The social and
 * analytics modules cache what arrives before their SDK is up, and PushCachedEvents later replays
 * it through the same PushEvent, so replayed events pass the same checks as new ones. The
 * analytics and attribution modules also consult the once-only record, which the modules share and
 * which keeps a separate mark per SDK. The attribution module has no cache: what comes before its
 * token table is dropped.
 */
#include "services/analytic_modules.h"

#include <algorithm>
#include <cstdint>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "sdk/analytics_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/social_sdk.h"
#include "services/adjust_analytic_event_config.h"

namespace Tavo {
namespace {
std::string FloatText(float v) {
    return Engine::Json::FloatToTree(v).dump();
}
}  // namespace

// --- Cache ---

void AnalyticEventCache::Add(AnalyticEventData event) {
    // Making room before the push keeps the size at or below kMaxCachedEvents. The counter is
    // tested before it is raised, so the warning comes with the 1st, 1001st and 2001st dropped
    // event.
    if (m_Events.size() >= kMaxCachedEvents) {
        m_Events.erase(m_Events.begin());
        if (m_Dropped++ % 1000 == 0)
            Engine::Debug::LogWarning(m_Owner +
                                      " SDK is not ready and its event cache is full; dropping "
                                      "the oldest cached events");
    }
    m_Events.push_back(std::move(event));
}

// The swap empties the cache before the caller replays the events, so one that PushEvent has to
// cache again goes into the new list and not into the one being looped over.
std::vector<AnalyticEventData> AnalyticEventCache::TakeAll() {
    std::vector<AnalyticEventData> out;
    out.swap(m_Events);
    return out;
}

// --- Once-only bookkeeping ---

AnalyticSaveData& BaseAnalyticModule::AnalyticData() {
    return *Pool::Get<AnalyticSaveData>();
}

// The first entry with this name decides. An event already marked for one SDK still answers false
// for another.
bool BaseAnalyticModule::IsPushedUniqueEvent(const std::string& name, AnalyticDataParamType type) {
    for (const AnalyticDataParam& p : AnalyticData().listParam)
        if (p.eventName == name)
            return std::find(p.listType.begin(), p.listType.end(), type) != p.listType.end();
    return false;
}

// Keeps one entry per event name and appends the type to it. It doesn't look for a type already
// listed, so callers check with IsPushedUniqueEvent first.
void BaseAnalyticModule::AddAnalyticSaveData(const std::string& name, AnalyticDataParamType type) {
    for (AnalyticDataParam& p : AnalyticData().listParam)
        if (p.eventName == name) {
            p.listType.push_back(type);
            return;
        }
    AnalyticData().listParam.push_back({name, {type}});
}

// Asking also marks: for a once-only event the first call answers false and records it, and the
// second answers true. Call it only when the event is really about to be sent, or it will be lost
// for that SDK. Without a configuration or a row for the name, the event counts as repeatable.
bool BaseAnalyticModule::CheckPushedUniqueEvent(const std::string& name,
                                                AnalyticDataParamType type) {
    const Param* row = eventConfig ? eventConfig->GetEventParam(name) : nullptr;
    if (!row || !row->param.isUnique) return false;
    if (IsPushedUniqueEvent(name, type)) return true;
    AddAnalyticSaveData(name, type);
    // Raised after the record has changed, so a listener that reads it finds the new entry.
    EventController::RaiseEvent(EventList::Service::ON_ADD_ANALYTIC_SAVE_DATA);
    return false;
}

// --- Mock ---

void AnalyticEventMock::PushEvent(const std::string& name, float, const AnalyticParams& params) {
    if (m_IsDisable) return;
    // The parameters' text is only made when somebody reads the log.
    if (Engine::Debug::IsLogging(Engine::LogType::Log))
        Engine::Debug::Log("AnalyticMockEvent " + name + ": " +
                           AnalyticParamsToJson(params).dump());
}

void AnalyticEventMock::SetUserProperty(const std::string& name, const std::string& value) {
    if (m_IsDisable) return;
    Engine::Debug::Log("AnalyticMock SetUserProperty: " + name + "; " + value);
}

// --- Social SDK ---

void FBAnalyticEvent::PushEvent(const std::string& name, float value,
                                const AnalyticParams& params) {
    if (m_IsDisable) return;
    if (Sdk::SocialSdk::IsInitialized()) {
        if (Engine::Debug::IsLogging(Engine::LogType::Log))
            Engine::Debug::Log("Push Facebook Event: " + name + ", " + FloatText(value));
        Sdk::SocialSdk::LogAppEvent(name, value, AnalyticParamsToJson(params));
        return;
    }
    Engine::Debug::Log("Push Facebook Event Failed: " + name);
    m_ListCachedEvents.Add({name, value, params});
}

void FBAnalyticEvent::PushCachedEvents() {
    // The SDK check matters here: without it, PushEvent would put each event straight back into
    // the cache.
    if (m_IsDisable || !Sdk::SocialSdk::IsInitialized() || m_ListCachedEvents.size() == 0) return;
    Engine::Debug::Log("Push Facebook CachedEvents: " + std::to_string(m_ListCachedEvents.size()));
    for (const AnalyticEventData& e : m_ListCachedEvents.TakeAll())
        PushEvent(e.eventName, e.value, e.param);
}

// --- Analytics SDK ---

std::string FirebaseAnalyticModule::SdkEventName(std::string name) {
    // For example, "rev-inter 5" becomes "rev_inter_5". The ignore list and the once-only record
    // are matched against the unconverted name.
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

void FirebaseAnalyticModule::PushEvent(const std::string& name, float value,
                                       const AnalyticParams& params) {
    if (m_IsDisable) return;
    // Readiness is tested before the once-only check, so an event that is merely cached isn't
    // marked as sent; otherwise its replay would be refused. Ignored names are cached too and fall
    // out on replay.
    if (!IsReady()) {
        Engine::Debug::Log("Push Firebase Event Failed: " + name);
        m_ListCachedEvents.Add({name, value, params});
        return;
    }
    if (std::find(m_ListIgnoredEvent.begin(), m_ListIgnoredEvent.end(), name) !=
        m_ListIgnoredEvent.end())
        return;
    if (CheckPushedUniqueEvent(name, AnalyticDataParamType::Firebase)) return;
    // An int "level" parameter replaces the event's value: value 1 with level 12 is sent as 12. A
    // level held as another type leaves the value alone, because any_cast needs the exact type.
    // The level is still sent as a parameter of its own as well.
    double v = value;
    if (const std::any* level = params.Find("level"))
        if (const int* l = std::any_cast<int>(level)) v = *l;
    std::vector<Sdk::AnalyticsParameter> out;
    out.reserve(params.size() + 2);
    out.push_back({Sdk::AnalyticsSdk::kParameterValue, v});
    out.push_back({Sdk::AnalyticsSdk::kParameterCurrency, std::string("USD")});
    // Integers are widened to 64 bits, floats to double, and a bool becomes 1 or 0. A value of
    // another type is left out with a warning, and the rest of the event still goes.
    for (const auto& [key, any] : params) {
        if (auto* i = std::any_cast<int>(&any))
            out.push_back({key, static_cast<std::int64_t>(*i)});
        else if (auto* l = std::any_cast<std::int64_t>(&any))
            out.push_back({key, *l});
        else if (auto* f = std::any_cast<float>(&any))
            out.push_back({key, static_cast<double>(*f)});
        else if (auto* d = std::any_cast<double>(&any))
            out.push_back({key, *d});
        else if (auto* s = std::any_cast<std::string>(&any))
            out.push_back({key, *s});
        else if (auto* c = std::any_cast<const char*>(&any))
            out.push_back({key, std::string(*c ? *c : "")});
        else if (auto* b = std::any_cast<bool>(&any))
            out.push_back({key, static_cast<std::int64_t>(*b ? 1 : 0)});
        else
            Engine::Debug::LogWarning("Firebase doesn't support this type");
    }
    if (Engine::Debug::IsLogging(Engine::LogType::Log))
        Engine::Debug::Log("Push Firebase Event: " + name + ", " +
                           FloatText(static_cast<float>(v)));
    Sdk::AnalyticsSdk::LogEvent(SdkEventName(name), out);
}

void FirebaseAnalyticModule::SetUserProperty(const std::string& name, const std::string& value) {
    if (m_IsDisable) return;
    if (IsReady())
        Sdk::AnalyticsSdk::SetUserProperty(name, value);
    else
        m_CacheSetProperty.Set(name, value);
}

void FirebaseAnalyticModule::PushCachedEvents() {
    if (m_IsDisable) return;
    if (m_ListCachedEvents.size() > 0 && IsReady()) {
        Engine::Debug::Log("Push Firebase Cached Events: " +
                           std::to_string(m_ListCachedEvents.size()));
        for (const AnalyticEventData& e : m_ListCachedEvents.TakeAll())
            PushEvent(e.eventName, e.value, e.param);
    }
    if (!m_CacheSetProperty.empty() && IsReady()) {
        Engine::Debug::Log("Set Firebase Cached Property: " +
                           std::to_string(m_CacheSetProperty.size()));
        // The map is copied and cleared before the loop because SetUserProperty writes to it again
        // if the SDK isn't ready, which would change the map during iteration.
        auto copy = m_CacheSetProperty;
        m_CacheSetProperty.Clear();
        for (const auto& [name, value] : copy)
            SetUserProperty(name, value);
    }
}

// --- Attribution SDK ---

void AdjustAnalyticModule::InitAdjust(const std::string& androidToken,
                                      const std::string& iosToken) {
    // Platforms other than "Android" get the iOS token.
    m_AppID = Engine::Application::platform() == "Android" ? androidToken : iosToken;
    Engine::Debug::LogWarning("Adjust AppID: " + (m_AppID.empty() ? std::string("null") : m_AppID));
    Sdk::AttributionConfig config;
    config.appToken = m_AppID;
    // Sandbox mode needs a stored 1; a missing preference reads as 0 and leaves it off.
    config.sandbox = Engine::PlayerPrefs::GetInt(std::string(ADJUST_SANDBOX), 0) == 1;
    Sdk::AttributionSdk::Start(config);
    EnableThirdPartySharing();
    Engine::Debug::LogWarning("Adjust Version:" + Sdk::AttributionSdk::SdkVersion());
}

void AdjustAnalyticModule::EnableThirdPartySharing() {
    Sdk::AttributionSdk::TrackThirdPartySharing(true);
    Engine::Debug::LogWarning("Adjust enable third party sharing");
}

void AdjustAnalyticModule::PushEvent(const std::string& name, float value,
                                     const AnalyticParams& params) {
    if (m_IsDisable || !hasDictEvent) return;
    const std::string* token = DictEvent.Find(name);
    // The token is tested first, so an event without one isn't recorded as sent.
    if (!token || CheckPushedUniqueEvent(name, AnalyticDataParamType::Adjust)) return;
    std::string log = "Push Adjust Event:" + name + "__" + *token;
    Sdk::AttributionEvent event;
    event.token = *token;
    event.currency = "USD";
    // A "currencyCode" parameter replaces the USD default.
    if (const std::any* code = params.Find("currencyCode"))
        event.currency = AnalyticValueText(*code);
    // Only names given to SetListEventRev carry their value as revenue; for others the value isn't
    // sent at all.
    if (std::find(m_ListEventRev.begin(), m_ListEventRev.end(), name) != m_ListEventRev.end()) {
        event.revenue = value;
        log += "__Rev:" + FloatText(value) + " | Currency:" + event.currency;
    }
    Sdk::AttributionSdk::TrackEvent(event);
    Engine::Debug::Log(log);
}

}  // namespace Tavo
