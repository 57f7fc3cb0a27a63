#pragma once
// The two local data services: PlayerPrefsModule over the plain preference store and
// SecurePlayerPrefsModule over its encrypted entries (SecurityPlayerPrefs).

#include "flow/storage/data_service.h"

namespace Tavo {

// Plain entries under their logical key: native integers, floats and strings; flags
// as 1 or 0; objects as JSON text in a string entry.
class PlayerPrefsModule : public IDataService {
public:
    explicit PlayerPrefsModule(const IJsonService& json) : m_Json(json) {}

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

protected:
    const IJsonService& JsonService() const override { return m_Json; }
    void SetObjectText(const std::string& key, const std::string& json) override;
    std::string GetObjectText(const std::string& key) override;

private:
    const IJsonService& m_Json;
};

// Encrypted entries: every value is text with its integrity suffix (see
// SecurityPlayerPrefs); flags as 1 or 0 with -1 meaning "never written".
class SecurePlayerPrefsModule : public IDataService {
public:
    explicit SecurePlayerPrefsModule(const IJsonService& json) : m_Json(json) {}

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

protected:
    const IJsonService& JsonService() const override { return m_Json; }
    void SetObjectText(const std::string& key, const std::string& json) override;
    std::string GetObjectText(const std::string& key) override;

private:
    const IJsonService& m_Json;
};

}  // namespace Tavo
