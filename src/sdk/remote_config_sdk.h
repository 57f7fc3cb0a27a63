#pragma once
// RemoteConfigSdk: stand-in for a remote configuration service. A fetch reads a JSON
// document of key -> text from an address (http(s) through the engine's web request,
// or a "file:" path for designers); fetched values become visible once activated.
// Answers are untrusted: a failed request, a body that is not a JSON object or is too
// big ends the fetch as failed with a reason; values that are not texts keep their
// JSON text.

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
    // Starts a fetch of `address`; a file is read at once, a web address later.
    void FetchAsync(const std::string& address, Engine::WebRequestOptions options);
    // Whether the last fetch has ended (polls a running web request's result).
    bool IsFetchDone();
    LastFetchStatus Status() const { return m_Status; }
    FetchFailureReason FailureReason() const { return m_Reason; }
    const std::string& FailureText() const { return m_FailureText; }
    // Seconds of real time until which fetches are throttled (0 = never).
    double ThrottleEndTime() const { return m_ThrottleEnd; }
    double FetchTime() const { return m_FetchTime; }
    // Makes the last fetched values the active ones.
    void Activate() { m_Active = m_Fetched; }
    const std::map<std::string, std::string>& AllValues() const { return m_Active; }

private:
    void Finish(const std::string& body);
    void Fail(std::string text);

    Engine::WebRequest m_Request;
    bool m_Running = false;
    std::size_t m_MaxBytes = 1 << 20;
    LastFetchStatus m_Status = LastFetchStatus::NoFetchYet;
    FetchFailureReason m_Reason = FetchFailureReason::None;
    std::string m_FailureText;
    double m_ThrottleEnd = 0;
    double m_FetchTime = 0;
    std::map<std::string, std::string> m_Fetched;
    std::map<std::string, std::string> m_Active;
};

}  // namespace Sdk
