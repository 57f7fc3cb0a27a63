#pragma once
// The two local data services, one template over the store they write to:
// PlayerPrefsModule over the plain preference store and SecurePlayerPrefsModule over
// its encrypted entries (SecurityPlayerPrefs).

#include "flow/storage/data_service.h"

namespace Engine {
class PlayerPrefs;
}

namespace Tavo {

class SecurityPlayerPrefs;

// A data service over a store of static typed entries: flags as 1 or 0, with -1
// meaning "never written"; objects as JSON text in a string entry. An encrypted store
// without usable security settings drops every write and answers every read with
// the default, and says so once.
template <class Store>
class PrefsModule : public IDataService {
public:
    explicit PrefsModule(const IJsonService& json) : m_Json(json) {}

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
    bool KeepStoredFormAside(const std::string& key, const std::string& backupKey) override;
    bool IsStoreReadable() override;
    void Close() override;

protected:
    const IJsonService& JsonService() const override { return m_Json; }
    void SetObjectText(const std::string& key, const std::string& json) override;
    std::string GetObjectText(const std::string& key) override;

private:
    // Whether the store can be used; the first refusal is logged (once until it can).
    bool CanUse();

    const IJsonService& m_Json;
    bool m_SaidUnusable = false;
};

// Plain entries under their logical key: native integers, floats and strings.
using PlayerPrefsModule = PrefsModule<Engine::PlayerPrefs>;
// Encrypted entries: every value is text with its integrity suffix (see
// SecurityPlayerPrefs).
using SecurePlayerPrefsModule = PrefsModule<SecurityPlayerPrefs>;

// The stored form differs per store: the plain text, or the encrypted entry as it is.
template <>
bool PrefsModule<Engine::PlayerPrefs>::KeepStoredFormAside(const std::string& key,
                                                           const std::string& backupKey);
template <>
bool PrefsModule<SecurityPlayerPrefs>::KeepStoredFormAside(const std::string& key,
                                                           const std::string& backupKey);

extern template class PrefsModule<Engine::PlayerPrefs>;
extern template class PrefsModule<SecurityPlayerPrefs>;

}  // namespace Tavo
