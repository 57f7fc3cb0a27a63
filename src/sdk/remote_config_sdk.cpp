#include "sdk/remote_config_sdk.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/time.h"

namespace Sdk {

void RemoteConfigSdk::FetchAsync(const std::string& address, Engine::WebRequestOptions options) {
    m_Status = LastFetchStatus::Pending;
    m_Reason = FetchFailureReason::None;
    m_FailureText.clear();
    m_MaxBytes = options.maxAnswerBytes;
    m_Running = false;
    if (address.rfind("file:", 0) == 0) {
        std::ifstream in(address.substr(5), std::ios::binary);
        if (!in) return Fail("cannot open " + address.substr(5));
        std::string body;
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
    if (!m_Request.Succeeded())
        Fail(m_Request.Error());
    else
        Finish(m_Request.Text());
    m_Request = {};
    return true;
}

void RemoteConfigSdk::Finish(const std::string& body) {
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail("not a JSON object");
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    m_Fetched = std::move(values);
    m_Status = LastFetchStatus::Success;
    m_FetchTime = Engine::Time::realtimeSinceStartupAsDouble();
}

void RemoteConfigSdk::Fail(std::string text) {
    m_Status = LastFetchStatus::Failure;
    m_Reason = FetchFailureReason::Error;
    m_FailureText = std::move(text);
}

}  // namespace Sdk
