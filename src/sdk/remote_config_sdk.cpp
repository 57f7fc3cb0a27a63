/*
 * Fetches a JSON object of texts and holds it apart from the active values until Activate.
 * FetchAsync tries the cached answer, the throttle, a file and a web request, in that order. Only
 * the web request stays running, and its answer is taken in by polling IsFetchDone. Times are kept
 * as real seconds since start and turned into wall-clock time only for reporting.
 */
#include "sdk/remote_config_sdk.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/time.h"
#include "sdk/sdk_settings.h"

namespace Sdk {

namespace {

double Now() {
    return Engine::Time::realtimeSinceStartupAsDouble();
}

// Shifts the present wall-clock time by the distance between the two real times: with Now() at
// 100, a realtime of 160 gives a moment 60 seconds ahead.
std::chrono::system_clock::time_point ToWallClock(double realtime) {
    const auto offset = std::chrono::duration<double>(realtime - Now());
    return std::chrono::system_clock::now() +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(offset);
}

}  // namespace

std::chrono::system_clock::time_point RemoteConfigSdk::ThrottleEndWallClock() const {
    return ToWallClock(m_ThrottleEnd);
}

std::chrono::system_clock::time_point RemoteConfigSdk::FetchWallClock() const {
    return ToWallClock(m_FetchTime);
}

std::string RemoteConfigSdk::WallClockText(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

bool RemoteConfigSdk::Throttle(double now) {
    const SdkSettings& settings = SdkSettings::Get();
    // Times are appended in order, so the oldest is at the front and the loop can stop at the
    // first one still inside the window.
    while (!m_RecentFetches.empty() &&
           m_RecentFetches.front() + settings.remoteFetchWindowSeconds <= now)
        m_RecentFetches.pop_front();
    if (now < m_ThrottleEnd) {
        Fail("throttled", FetchFailureReason::Throttled);
        return true;
    }
    // A limit of 0 or less turns this check off. With a limit of 5 and a window of 60, fetches at
    // 0, 5, 10, 15 and 20 refuse a sixth at 30 until 60, when the oldest leaves. Refused fetches
    // are not recorded, so retrying does not lengthen the wait.
    if (settings.remoteFetchLimit > 0 &&
        static_cast<int>(m_RecentFetches.size()) >= settings.remoteFetchLimit) {
        m_ThrottleEnd = m_RecentFetches.front() + settings.remoteFetchWindowSeconds;
        Fail("too many fetches", FetchFailureReason::Throttled);
        return true;
    }
    m_RecentFetches.push_back(now);
    return false;
}

void RemoteConfigSdk::FetchAsync(const std::string& address, Engine::WebRequestOptions options,
                                 double cacheExpirationSeconds) {
    m_Status = LastFetchStatus::Pending;
    m_Reason = FetchFailureReason::None;
    m_FailureText.clear();
    m_MaxBytes = options.maxAnswerBytes;
    // Dropping the previous request keeps IsFetchDone from taking its answer for this fetch.
    m_Running = false;
    m_Request = {};
    m_Address = address;
    const double now = Now();
    // A young enough answer of the same address stands in for a new fetch.
    if (m_HasFetched && address == m_FetchedAddress && cacheExpirationSeconds > 0 &&
        now - m_FetchTime < cacheExpirationSeconds) {
        // m_Fetched still holds that answer. m_FetchTime stays as it was, so a cache hit does not
        // prolong the cache's life.
        m_Status = LastFetchStatus::Success;
        return;
    }
    if (Throttle(now)) return;
    if (address.rfind("file:", 0) == 0) {
        std::ifstream in(address.substr(5), std::ios::binary);
        if (!in) return Fail("cannot open " + address.substr(5));
        std::string body;
        // One byte above the limit tells a file that is too large from one that fits exactly,
        // without reading it whole.
        body.resize(m_MaxBytes + 1);
        in.read(body.data(), static_cast<std::streamsize>(body.size()));
        body.resize(static_cast<std::size_t>(in.gcount()));
        if (body.size() > m_MaxBytes) return Fail("document too large");
        return Finish(body);
    }
    m_Request = Engine::WebRequest::Get(address, options);
    m_Request.Send();
    m_Running = true;
}

bool RemoteConfigSdk::IsFetchDone() {
    if (!m_Running) return m_Status != LastFetchStatus::Pending;
    if (!m_Request.IsDone()) return false;
    m_Running = false;
    if (m_Request.StatusCode() == 429) {
        m_ThrottleEnd = Now() + SdkSettings::Get().remoteServerThrottleSeconds;
        Fail("the server asks to slow down (429)", FetchFailureReason::Throttled);
    } else if (!m_Request.Succeeded()) {
        Fail(m_Request.Error());
    } else {
        Finish(m_Request.Text());
    }
    m_Request = {};
    return true;
}

void RemoteConfigSdk::Finish(const std::string& body) {
    // With exceptions turned off, malformed text comes back as a discarded value.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail("not a JSON object");
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    // Replaced only once the document has passed, so a failed fetch keeps the earlier values.
    m_Fetched = std::move(values);
    m_Status = LastFetchStatus::Success;
    m_FetchTime = Now();
    m_HasFetched = true;
    m_FetchedAddress = m_Address;
}

void RemoteConfigSdk::Fail(std::string text, FetchFailureReason reason) {
    m_Status = LastFetchStatus::Failure;
    m_Reason = reason;
    m_FailureText = std::move(text);
}

}  // namespace Sdk
