#pragma once
// FirebaseRemoteConfigModule: the remote IDataService. Values come, in this order,
// from the last successful fetch of the remote configuration service, from the cache
// in the plain store ("Remote" + key), and from the configured test value; a value
// that does not parse as the asked type is skipped, so the caller's default stands.
// Load fetches the document (address is a setting; empty = nothing is asked) without
// blocking a frame and calls back whatever the outcome, logging it once.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "flow/storage/data_service.h"
#include "sdk/remote_config_sdk.h"
#include "services/services_config.h"
#include "services/set_up_sdk.h"

namespace Tavo {

class FirebaseRemoteConfigModule : public IDataService {
public:
    static constexpr std::string_view PREFIX = "Remote";

    // `coroutiner` runs the fetch and outlives this module; `setUp` may be null
    // (always ready).
    FirebaseRemoteConfigModule(Engine::Behaviour& coroutiner, IJsonService& json,
                               ISetUpSdkService* setUp, IDataService& localData, bool isTest,
                               const std::vector<RemoteConfigData>& configs);
    ~FirebaseRemoteConfigModule() override;

    // Where Load fetches from: an http(s) address or "file:" + path.
    void SetAddress(std::string address) { m_Address = std::move(address); }
    // Which per-platform remote names apply.
    void SetIsAndroid(bool isAndroid) { m_IsAndroid = isAndroid; }
    Engine::WebRequestOptions requestOptions{.connectTimeoutMs = 5000,
                                             .totalTimeoutMs = 10000,
                                             .maxAnswerBytes = 256 * 1024,
                                             .maxRedirects = 3};

    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    int GetInt(const std::string& key, int defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    float GetFloat(const std::string& key, float defaultValue) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void Save() override;
    void Load(std::function<void()> callback) override;
    bool HasKey(const std::string& key) override;

    // The fetched value of a key (its test value in test mode), empty when none.
    std::string GetRemoteValue(const std::string& key) const;
    // The configured test value in test mode, empty otherwise.
    std::string GetConfigValue(const std::string& key) const;
    const Sdk::RemoteConfigSdk& Sdk() const { return m_Sdk; }

protected:
    const IJsonService& JsonService() const override { return *m_JsonService; }
    void SetObjectText(const std::string& key, const std::string& json) override;
    std::string GetObjectText(const std::string& key) override;

private:
    Engine::Routine IEFetch(std::function<void()> callback);
    // The three candidate texts of a key, in order of preference.
    std::vector<std::string> Candidates(const std::string& key);

    Engine::Behaviour* m_Coroutiner;
    IJsonService* m_JsonService;
    ISetUpSdkService* m_FirebaseSetUp;
    IDataService* m_LocalData;
    bool m_IsTest;
    std::map<std::string, RemoteConfigData> m_DictData;
    std::map<std::string, std::string> m_DictValue;
    Sdk::RemoteConfigSdk m_Sdk;
    std::string m_Address;
    bool m_IsAndroid = true;
    Engine::Coroutine m_FetchCorou;
    bool m_IsFetching = false;
};

}  // namespace Tavo
