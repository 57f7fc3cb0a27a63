/*
 * Answers typed reads of configuration values and refreshes them from the network in a coroutine.
 * Each typed getter walks the texts from Candidates and returns the first one it accepts, else the
 * caller's default. The setters write to the local store alone, so a set value is read back only
 * while GetRemoteValue gives no usable text for that key. Load starts IEFetch; a successful fetch
 * replaces m_DictValue and copies the configured keys into the local store. m_IsFetching, shared
 * by Load, IEFetch and the destructor, marks a fetch in progress.
 */
#include "services/remote_config_module.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/charconv.h"
#include "engine/log.h"

namespace Tavo {

namespace {

std::string_view Trim(std::string_view t) {
    // std::isspace is undefined for negative values, so the char goes through unsigned char first.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!t.empty() && isSpace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back()))
        t.remove_suffix(1);
    return t;
}

// Returns true only when the whole trimmed text is one int: " 42 " gives 42, while "12.5", "12abc"
// and out-of-range numbers fail. `out` may already hold 12 after "12abc", so use it only on true.
bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign, so "+5" needs it removed.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out) {
    // strtof needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string s(Trim(text));
    if (s.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // The end check rejects trailing text such as "1.5x"; isfinite rejects "inf", "nan" and
    // overflow such as "1e50".
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The return value tells whether the text was a boolean, and `out` tells which. Case is ignored,
// so the "True" and "False" written by SetBool are read back; "1" and "yes" are rejected.
bool ParseBool(std::string_view text, bool& out) {
    std::string s(Trim(text));
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

}  // namespace

FirebaseRemoteConfigModule::FirebaseRemoteConfigModule(Engine::Behaviour& coroutiner,
                                                       IJsonService& json, ISetUpSdkService* setUp,
                                                       IDataService& localData, bool isTest,
                                                       const std::vector<RemoteConfigData>& configs)
    : m_Coroutiner(&coroutiner),
      m_JsonService(&json),
      m_FirebaseSetUp(setUp),
      m_LocalData(&localData),
      m_IsTest(isTest) {
    // Entries without a name are dropped, and of several with the same name the last one stays.
    for (const auto& c : configs)
        if (!c.Name().empty()) m_DictData[c.Name()] = c;
}

FirebaseRemoteConfigModule::~FirebaseRemoteConfigModule() {
    // IEFetch works on this object's members, so it must not resume once the object is gone.
    if (m_IsFetching) m_Coroutiner->StopCoroutine(m_FetchCorou);
}

// In test mode a configured key answers with its test value, and an unlisted key is still looked
// up among the fetched ones. Otherwise the platform's remote name replaces the key: "speed" with
// remoteKeyIOS "speed_ios" is looked up as "speed_ios" when m_IsAndroid is false.
std::string FirebaseRemoteConfigModule::GetRemoteValue(const std::string& key) const {
    std::string name = key;
    if (auto it = m_DictData.find(key); it != m_DictData.end()) {
        if (m_IsTest) return it->second.testValue;
        const auto& platformName =
            m_IsAndroid ? it->second.remoteKeyAndroid : it->second.remoteKeyIOS;
        if (!platformName.empty()) name = platformName;
    }
    auto v = m_DictValue.find(name);
    return v == m_DictValue.end() ? std::string() : v->second;
}

std::string FirebaseRemoteConfigModule::GetConfigValue(const std::string& key) const {
    if (!m_IsTest) return {};
    auto it = m_DictData.find(key);
    return it == m_DictData.end() ? std::string() : it->second.testValue;
}

// An absent value becomes an empty text, which the parsers and GetString all skip.
std::vector<std::string> FirebaseRemoteConfigModule::Candidates(const std::string& key) {
    return {GetRemoteValue(key), m_LocalData->GetString(std::string(PREFIX) + key, ""),
            GetConfigValue(key)};
}

// With remote text "abc" and stored text "7" the result is 7, because a text that fails to parse
// only passes the turn to the next.
int FirebaseRemoteConfigModule::GetInt(const std::string& key, int defaultValue) {
    int v = 0;
    for (const auto& text : Candidates(key))
        if (ParseInt(text, v)) return v;
    return defaultValue;
}

bool FirebaseRemoteConfigModule::GetBool(const std::string& key, bool defaultValue) {
    bool v = false;
    for (const auto& text : Candidates(key))
        if (ParseBool(text, v)) return v;
    return defaultValue;
}

float FirebaseRemoteConfigModule::GetFloat(const std::string& key, float defaultValue) {
    float v = 0;
    for (const auto& text : Candidates(key))
        if (ParseFloat(text, v)) return v;
    return defaultValue;
}

// An empty text counts as no value, so a string stored as "" reads back as the default.
std::string FirebaseRemoteConfigModule::GetString(const std::string& key,
                                                  const std::string& defaultValue) {
    for (const auto& text : Candidates(key))
        if (!text.empty()) return text;
    return defaultValue;
}

void FirebaseRemoteConfigModule::SetString(const std::string& key, const std::string& value) {
    m_LocalData->SetString(std::string(PREFIX) + key, value);
}
void FirebaseRemoteConfigModule::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}
void FirebaseRemoteConfigModule::SetBool(const std::string& key, bool value) {
    SetString(key, value ? "True" : "False");
}
void FirebaseRemoteConfigModule::SetFloat(const std::string& key, float value) {
    char buf[32];
    auto [ptr, ec] = Engine::ToChars(buf, buf + sizeof buf, value);
    SetString(key, ec == std::errc() ? std::string(buf, ptr) : std::string("0"));
}
void FirebaseRemoteConfigModule::SetObjectText(const std::string& key, const std::string& json) {
    SetString(key, json);
}
std::string FirebaseRemoteConfigModule::GetObjectText(const std::string& key) {
    return GetString(key, "");
}

void FirebaseRemoteConfigModule::Save() {
    m_LocalData->Save();
}

// A configured key counts as present even before it has a value. Fetched values are checked under
// the key itself, not under its platform name.
bool FirebaseRemoteConfigModule::HasKey(const std::string& key) {
    return m_LocalData->HasKey(std::string(PREFIX) + key) || m_DictData.count(key) > 0 ||
           m_DictValue.count(key) > 0;
}

void FirebaseRemoteConfigModule::Load(std::function<void()> callback) {
    if (m_FirebaseSetUp && !m_FirebaseSetUp->IsReady()) return;
    if (m_IsFetching) {
        Engine::Debug::Log("Latest Fetch call still pending.");
        if (callback) callback();
        return;
    }
    // Set before the start because the routine may finish inside StartCoroutine, for example with
    // an empty address, where it has nothing to wait for. The flag is then false again and the
    // finished routine's handle is not kept.
    m_IsFetching = true;
    auto started = m_Coroutiner->StartCoroutine(IEFetch(std::move(callback)));
    if (m_IsFetching) m_FetchCorou = started;
}

Engine::Routine FirebaseRemoteConfigModule::IEFetch(std::function<void()> callback) {
    if (m_Address.empty()) {
        Engine::Debug::Log("Fetch failed for unknown reason");
    } else {
        // A cache expiration of zero: every load asks the service.
        m_Sdk.FetchAsync(m_Address, requestOptions, 0.0);
        co_await Engine::WaitUntil([this] { return m_Sdk.IsFetchDone(); });
        switch (m_Sdk.Status()) {
            case Sdk::LastFetchStatus::Pending:
                Engine::Debug::Log("Latest Fetch call still pending.");
                break;
            case Sdk::LastFetchStatus::Failure:
                if (m_Sdk.FailureReason() == Sdk::FetchFailureReason::Throttled)
                    Engine::Debug::Log(
                        "Fetch throttled until " +
                        Sdk::RemoteConfigSdk::WallClockText(m_Sdk.ThrottleEndWallClock()));
                else if (m_Sdk.FailureReason() == Sdk::FetchFailureReason::Error)
                    Engine::Debug::Log("Fetch failed for unknown reason (" + m_Sdk.FailureText() +
                                       ")");
                break;
            case Sdk::LastFetchStatus::Success: {
                // Activate comes before AllValues, so that the values read are those just fetched.
                m_Sdk.Activate();
                Engine::Debug::Log("Remote data loaded and ready (last fetch time " +
                                   Sdk::RemoteConfigSdk::WallClockText(m_Sdk.FetchWallClock()) +
                                   ").");
                // The whole map is replaced, so a key gone from the service disappears here. It
                // must be filled before the loop, since GetRemoteValue reads it. Other outcomes
                // leave the earlier values in place.
                m_DictValue = m_Sdk.AllValues();
                for (const auto& [name, data] : m_DictData) {
                    const std::string value = GetRemoteValue(name);
                    // Stored under the game's name, not the platform's, as Candidates looks it up.
                    // Empty values are not written, so the last stored text survives.
                    if (!value.empty()) m_LocalData->SetString(std::string(PREFIX) + name, value);
                }
                m_LocalData->Save();
                break;
            }
            case Sdk::LastFetchStatus::NoFetchYet:
                break;
        }
    }
    // Cleared before the callback, so a Load made from inside it is not turned away as pending.
    m_IsFetching = false;
    m_FetchCorou = {};
    if (callback) callback();
}

}  // namespace Tavo
