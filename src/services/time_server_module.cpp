/*
 * Fetches the time from a server in a routine and hands out either that answer or the device
 * clock. RequestTimeAuto runs a loop that calls RequestTimeNow, which starts IERequestTime;
 * m_IsRequesting lets one request run at a time. Each new request first drops the held answer, so
 * the getters return device time until a valid answer arrives. Only an answer that parses and lies
 * in the plausible range is stored.
 */
#include "services/time_server_module.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <utility>

#include "engine/log.h"
#include "engine/time.h"

namespace Tavo {

namespace {

constexpr long long kTicksPerSecond = 10'000'000;
// Answers are logged, but never more than this much of them.
constexpr std::size_t kMaxLoggedBody = 200;

std::string Clip(const std::string& text) {
    return text.size() <= kMaxLoggedBody ? text : text.substr(0, kMaxLoggedBody) + "...";
}

// Called after the range check, so the year has four digits and the 19 characters fit the buffer.
std::string FormatUtc(long long seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace

TimeServerModule::TimeServerModule(Engine::Behaviour& coroutiner, IJsonService& json)
    : m_Coroutiner(&coroutiner), m_Json(&json) {}

TimeServerModule::~TimeServerModule() {
    // The routines capture this module; they must not outlive it.
    if (m_RequestCorou) m_Coroutiner->StopCoroutine(m_RequestCorou);
    if (m_AutoCorou) m_Coroutiner->StopCoroutine(m_AutoCorou);
}

void TimeServerModule::SetServerURL(const std::string& address) {
    serverURL = address;
    Engine::Debug::Log("Set server url: " + address);
}

// A second call replaces the loop, but a request already in flight goes on and still reports to
// its own callback.
void TimeServerModule::RequestTimeAuto(float intervalSeconds, std::function<void(bool)> callback) {
    m_TimeDelayRequest = intervalSeconds;
    if (m_AutoCorou) m_Coroutiner->StopCoroutine(m_AutoCorou);
    m_AutoCorou =
        m_Coroutiner->StartCoroutine(IERequestTimeAuto(intervalSeconds, std::move(callback)));
}

Engine::Routine TimeServerModule::IERequestTimeAuto(float intervalSeconds,
                                                    std::function<void(bool)> callback) {
    for (;;) {
        co_await Engine::NextFrame();
        const float now = Engine::Time::realtimeSinceStartup();
        // The last start time is shared with direct RequestTimeNow calls, so a manual request also
        // postpones the next automatic one. With an interval of 60 and a start at 100, the next
        // comes on the first frame at or after 160. The callback is copied, not moved, because
        // later rounds need it again.
        if (!m_HasRequested || now - m_LastRequestTime >= intervalSeconds) RequestTimeNow(callback);
    }
}

void TimeServerModule::RequestTimeNow(std::function<void(bool)> callback) {
    // Returns before touching m_LastRequestTime, so a loop whose interval runs out during a slow
    // request tries again on each frame until that request ends.
    if (m_IsRequesting) return;
    m_LastRequestTime = Engine::Time::realtimeSinceStartup();
    m_HasRequested = true;
    m_IsHaveServerResult = false;
    // The callback runs inside this call. The start time was already recorded above, so the
    // automatic loop still waits a full interval between callbacks in this mode.
    if (m_TimeCheckType == TimeCheckType::AllOffline) {
        if (callback) callback(true);
        return;
    }
    // Set before starting: the routine clears it, possibly before StartCoroutine returns.
    m_IsRequesting = true;
    auto started = m_Coroutiner->StartCoroutine(IERequestTime(std::move(callback)));
    // A routine that finished inside StartCoroutine has already cleared m_RequestCorou; storing
    // its handle now would leave a finished routine there.
    if (m_IsRequesting) m_RequestCorou = started;
}

Engine::Routine TimeServerModule::IERequestTime(std::function<void(bool)> callback) {
    const double start = Engine::Time::realtimeSinceStartupAsDouble();
    auto request = Engine::WebRequest::Get(serverURL, requestOptions);
    request.Send();
    // By reference: the request outlives the wait, and a captured copy is released
    // twice by this compiler's handling of co_await temporaries.
    co_await Engine::WaitUntil([&request] { return request.IsDone(); });
    Engine::Debug::Log("time run:" +
                       std::to_string(Engine::Time::realtimeSinceStartupAsDouble() - start));

    bool ok = false;
    if (!request.Succeeded()) {
        Engine::Debug::Log("Error get time server: " + request.Error());
    } else {
        Engine::Debug::Log("TimeServer: " + Clip(request.Text()));
        long long seconds = 0;
        if (!ParseSeconds(request.Text(), seconds)) {
            Engine::Debug::Log("error to long");
        } else if (seconds < kEarliestPlausible || seconds > kLatestPlausible) {
            // A clock decades off would wreck the day counters; the device clock is safer.
            Engine::Debug::Log("Time server answer out of range: " + std::to_string(seconds));
        } else {
            // The range check also bounds this product: at most 7,258,118,400 * 10,000,000, about
            // 7.3e16, which fits in long long.
            m_Now = DateTime(DateTime::UnixEpochTicks + seconds * kTicksPerSecond);
            m_NowToLocal = LocalFromUnixSeconds(seconds);
            Engine::Debug::Log("Time Server now:" + FormatUtc(seconds));
            Engine::Debug::Log("Time Server to Local now:" + m_NowToLocal.ToIsoString());
            m_IsHaveServerResult = true;
            ok = true;
        }
    }
    // Cleared before the callback runs, so that the callback may itself call RequestTimeNow
    // without being ignored.
    m_IsRequesting = false;
    m_RequestCorou = {};
    if (ok) {
        if (callback) callback(true);
    } else {
        RaiseCallbacks(callback, false);
    }
}

// The policy is read when the request ends, so a SetCheckType call made meanwhile decides what a
// failure reports. Under Mix a true result does not mean that a server time is held; IsHaveTimeNow
// tells that.
void TimeServerModule::RaiseCallbacks(const std::function<void(bool)>& callback,
                                      bool result) const {
    if (callback) callback(m_TimeCheckType != TimeCheckType::AllOnline || result);
}

bool TimeServerModule::ParseSeconds(std::string_view body, long long& seconds) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!body.empty() && isSpace(body.front()))
        body.remove_prefix(1);
    while (!body.empty() && isSpace(body.back()))
        body.remove_suffix(1);
    if (body.empty()) return false;
    const auto* end = body.data() + body.size();
    auto [ptr, ec] = std::from_chars(body.data(), end, seconds);
    // from_chars stops at the first character that is not part of the number, so "1700000000.5"
    // leaves ptr at the dot and fails. A value too large for long long fails through ec. Negative
    // numbers pass here and are refused by the caller's range check.
    return ec == std::errc() && ptr == end;
}

DateTime TimeServerModule::GetTimeNowToLocal() const {
    return m_IsHaveServerResult ? m_NowToLocal : DateTime::Now();
}

DateTime TimeServerModule::GetTimeNow() const {
    return m_IsHaveServerResult ? m_Now : DeviceUtcNow();
}

DateTime TimeServerModule::DeviceUtcNow() {
    using namespace std::chrono;
    const auto ticks = duration_cast<duration<long long, std::ratio<1, kTicksPerSecond>>>(
                           system_clock::now().time_since_epoch())
                           .count();
    return DateTime(DateTime::UnixEpochTicks + ticks);
}

DateTime TimeServerModule::LocalFromUnixSeconds(long long seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Only the UTC offset is taken from tm. It is the one in force at that instant, daylight
    // saving included: at UTC+2, 7200 seconds are added.
    return DateTime(DateTime::UnixEpochTicks + (seconds + tm.tm_gmtoff) * kTicksPerSecond);
}

}  // namespace Tavo
