#pragma once
// RemoteConfigSdk: stand-in for a remote configuration service. A fetch reads a JSON
// document of key -> text from an address (http(s) through the engine's web request,
// or a "file:" path for designers); fetched values become visible once activated.
//
// Like the real service it keeps the last successful fetch for a cache expiration
// the caller gives (a younger fetch of the same address is answered from it without
// asking), and throttles: too many fetches in a window (SdkSettings), or a server
// answering 429, end as failed with the reason Throttled and a throttle end time;
// until then fetches do not reach the network. Answers are untrusted: a failed
// request, a body that is not a JSON object or is too big ends the fetch as failed
// with the reason Error; values that are not texts keep their JSON text.

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "engine/web_request.h"

namespace Sdk {

enum class LastFetchStatus { NoFetchYet, Pending, Success, Failure };
enum class FetchFailureReason { None, Error, Throttled };

class RemoteConfigSdk {
public:
    RemoteConfigSdk() = default;
    // Starts a fetch of `address`; a file, a cached answer or a throttled fetch ends
    // at once, a web address later. `cacheExpirationSeconds` 0 always asks.
    void FetchAsync(const std::string& address, Engine::WebRequestOptions options,
                    double cacheExpirationSeconds = 0.0);
    // Whether the last fetch has ended (polls a running web request's result).
    bool IsFetchDone();
    LastFetchStatus Status() const { return m_Status; }
    FetchFailureReason FailureReason() const { return m_Reason; }
    const std::string& FailureText() const { return m_FailureText; }
    // Real time (seconds since start) until which fetches are throttled (0 = never),
    // and the same moment on the wall clock.
    double ThrottleEndTime() const { return m_ThrottleEnd; }
    std::chrono::system_clock::time_point ThrottleEndWallClock() const;
    // Real time of the last successful fetch, and on the wall clock.
    double FetchTime() const { return m_FetchTime; }
    std::chrono::system_clock::time_point FetchWallClock() const;
    // Makes the last fetched values the active ones.
    void Activate() { m_Active = m_Fetched; }
    const std::map<std::string, std::string>& AllValues() const { return m_Active; }

    // "2026-12-24 06:50:00 UTC".
    static std::string WallClockText(std::chrono::system_clock::time_point t);

private:
    void Finish(const std::string& body);
    void Fail(std::string text, FetchFailureReason reason = FetchFailureReason::Error);
    // True (and the fetch failed as throttled) when this fetch may not go out.
    bool Throttle(double now);

    Engine::WebRequest m_Request;
    bool m_Running = false;
    std::size_t m_MaxBytes = 1 << 20;
    LastFetchStatus m_Status = LastFetchStatus::NoFetchYet;
    FetchFailureReason m_Reason = FetchFailureReason::None;
    std::string m_FailureText;
    double m_ThrottleEnd = 0;
    double m_FetchTime = 0;
    bool m_HasFetched = false;  // a successful fetch is cached
    std::string m_FetchedAddress;
    std::string m_Address;               // of the running fetch
    std::deque<double> m_RecentFetches;  // real times of fetches that went out
    std::map<std::string, std::string> m_Fetched;
    std::map<std::string, std::string> m_Active;
};

}  // namespace Sdk
