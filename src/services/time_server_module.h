#pragma once
// TimeServerModule: the server's idea of "now", asked of the time endpoint (GET,
// answer = decimal seconds since 1970 UTC) on a fixed interval, with the device
// clock standing in by policy (ServiceData::TimeCheckType):
//   AllOffline  never asks; every request answers true at once (device clock).
//   AllOnline   asks; a failure answers false.
//   Mix         asks; a failure answers true and the device clock is used.
// Requests go through Engine::WebRequest and are waited on by a routine of the
// coroutiner behaviour, so no frame ever blocks. Answers are untrusted: errors,
// statuses >= 400, oversized, non-numeric and implausible times are all failures,
// each logged once per attempt. Held times do not advance between answers.

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/web_request.h"
#include "flow/storage/json_service.h"
#include "services/service_data.h"
#include "util/date_time.h"

namespace Tavo {

using TimeCheckType = ServiceData::TimeCheckType;

class ITimeServer {
public:
    virtual ~ITimeServer() = default;
    // Replaces the endpoint address (logged).
    virtual void SetServerURL(const std::string& address) = 0;
    // Sets the policy for later requests.
    virtual void SetCheckType(TimeCheckType type) = 0;
    // Starts the refresh loop: from the next frame on, a request whenever none was
    // made yet or `intervalSeconds` of real time passed since the last one started.
    virtual void RequestTimeAuto(float intervalSeconds, std::function<void(bool)> callback) = 0;
    // One request; ignored (callback never runs) while another is running.
    virtual void RequestTimeNow(std::function<void(bool)> callback) = 0;
    // Whether a server answer is held.
    virtual bool IsHaveTimeNow() const = 0;
    // The held server time in local time, or the device's local time.
    virtual DateTime GetTimeNowToLocal() const = 0;
    // The held server time in universal time, or the device's universal time.
    virtual DateTime GetTimeNow() const = 0;
};

class TimeServerModule : public ITimeServer {
public:
    // Path of the maker's time endpoint under its host (a setting).
    static constexpr std::string_view REQUEST_URL = "/helper/get_time_utc";
    // Answers outside these instants are not trusted (seconds since 1970 UTC).
    static constexpr long long kEarliestPlausible = 946'684'800;  // 2000-01-01
    static constexpr long long kLatestPlausible = 7'258'118'400;  // 2200-01-01

    // `coroutiner` runs the routines and outlives this module.
    TimeServerModule(Engine::Behaviour& coroutiner, IJsonService& json);
    ~TimeServerModule() override;

    void SetServerURL(const std::string& address) override;
    void SetCheckType(TimeCheckType type) override { m_TimeCheckType = type; }
    void RequestTimeAuto(float intervalSeconds, std::function<void(bool)> callback) override;
    void RequestTimeNow(std::function<void(bool)> callback) override;
    bool IsHaveTimeNow() const override { return m_IsHaveServerResult; }
    DateTime GetTimeNowToLocal() const override;
    DateTime GetTimeNow() const override;

    // Calls `callback` with (policy is not AllOnline or result).
    void RaiseCallbacks(const std::function<void(bool)>& callback, bool result) const;
    const std::string& ServerURL() const { return serverURL; }
    bool IsRequesting() const { return m_IsRequesting; }
    // Limits of each request (timeouts, answer cap); tests shorten them.
    Engine::WebRequestOptions requestOptions{.connectTimeoutMs = 5000,
                                             .totalTimeoutMs = 10000,
                                             .maxAnswerBytes = 256,
                                             .maxRedirects = 3};

    // The device's universal time.
    static DateTime DeviceUtcNow();
    // The local wall-clock time of an instant given in seconds since 1970 UTC.
    static DateTime LocalFromUnixSeconds(long long seconds);

private:
    Engine::Routine IERequestTime(std::function<void(bool)> callback);
    Engine::Routine IERequestTimeAuto(float intervalSeconds, std::function<void(bool)> callback);
    // Parses a trimmed decimal integer; false on anything else.
    static bool ParseSeconds(std::string_view body, long long& seconds);

    std::string serverURL;
    Engine::Behaviour* m_Coroutiner;
    bool m_IsHaveServerResult = false;
    DateTime m_NowToLocal;
    DateTime m_Now;
    IJsonService* m_Json;
    Engine::Coroutine m_RequestCorou;
    Engine::Coroutine m_AutoCorou;
    bool m_IsRequesting = false;
    // Real time since start at the last request; only meaningful once one was made.
    float m_LastRequestTime = 0.0f;
    bool m_HasRequested = false;
    float m_TimeDelayRequest = 0.0f;
    TimeCheckType m_TimeCheckType = TimeCheckType::AllOffline;
};

}  // namespace Tavo
