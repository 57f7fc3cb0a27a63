#include "flow/storage/player_prefs_module.h"

#include "engine/preferences.h"
#include "flow/storage/security_player_prefs.h"

namespace Tavo {

using Engine::PlayerPrefs;

// ---- PlayerPrefsModule -----------------------------------------------------------

void PlayerPrefsModule::SetInt(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
}
void PlayerPrefsModule::SetBool(const std::string& key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}
void PlayerPrefsModule::SetFloat(const std::string& key, float value) {
    PlayerPrefs::SetFloat(key, value);
}
void PlayerPrefsModule::SetString(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
}
int PlayerPrefsModule::GetInt(const std::string& key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}
bool PlayerPrefsModule::GetBool(const std::string& key, bool defaultValue) {
    int value = PlayerPrefs::GetInt(key, -1);
    return value == -1 ? defaultValue : value != 0;
}
float PlayerPrefsModule::GetFloat(const std::string& key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
std::string PlayerPrefsModule::GetString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}
void PlayerPrefsModule::Save() {
    PlayerPrefs::Save();
}
void PlayerPrefsModule::Load(std::function<void()> /*callback*/) {}
bool PlayerPrefsModule::HasKey(const std::string& key) {
    return PlayerPrefs::HasKey(key);
}
void PlayerPrefsModule::SetObjectText(const std::string& key, const std::string& json) {
    PlayerPrefs::SetString(key, json);
}
std::string PlayerPrefsModule::GetObjectText(const std::string& key) {
    return PlayerPrefs::GetString(key, "");
}
bool PlayerPrefsModule::KeepStoredFormAside(const std::string& key, const std::string& backupKey) {
    std::string stored = PlayerPrefs::GetString(key, "");
    if (stored.empty()) return false;
    PlayerPrefs::SetString(backupKey, stored);
    return true;
}

// ---- SecurePlayerPrefsModule -----------------------------------------------------

void SecurePlayerPrefsModule::SetInt(const std::string& key, int value) {
    SecurityPlayerPrefs::SetInt(key, value);
}
void SecurePlayerPrefsModule::SetBool(const std::string& key, bool value) {
    SecurityPlayerPrefs::SetInt(key, value ? 1 : 0);
}
void SecurePlayerPrefsModule::SetFloat(const std::string& key, float value) {
    SecurityPlayerPrefs::SetFloat(key, value);
}
void SecurePlayerPrefsModule::SetString(const std::string& key, const std::string& value) {
    SecurityPlayerPrefs::SetString(key, value);
}
int SecurePlayerPrefsModule::GetInt(const std::string& key, int defaultValue) {
    return SecurityPlayerPrefs::GetInt(key, defaultValue);
}
bool SecurePlayerPrefsModule::GetBool(const std::string& key, bool defaultValue) {
    int value = SecurityPlayerPrefs::GetInt(key, -1);
    return value == -1 ? defaultValue : value != 0;
}
float SecurePlayerPrefsModule::GetFloat(const std::string& key, float defaultValue) {
    return SecurityPlayerPrefs::GetFloat(key, defaultValue);
}
std::string SecurePlayerPrefsModule::GetString(const std::string& key,
                                               const std::string& defaultValue) {
    return SecurityPlayerPrefs::GetString(key, defaultValue);
}
void SecurePlayerPrefsModule::Save() {
    SecurityPlayerPrefs::Save();
}
void SecurePlayerPrefsModule::Load(std::function<void()> /*callback*/) {}
bool SecurePlayerPrefsModule::HasKey(const std::string& key) {
    return SecurityPlayerPrefs::HasKey(key);
}
void SecurePlayerPrefsModule::SetObjectText(const std::string& key, const std::string& json) {
    SecurityPlayerPrefs::SetString(key, json);
}
std::string SecurePlayerPrefsModule::GetObjectText(const std::string& key) {
    return SecurityPlayerPrefs::GetString(key, "");
}
bool SecurePlayerPrefsModule::KeepStoredFormAside(const std::string& key,
                                                  const std::string& backupKey) {
    auto stored = SecurityPlayerPrefs::StoredForm(key);
    if (!stored || stored->empty()) return false;
    PlayerPrefs::SetString(backupKey, *stored);
    return true;
}

}  // namespace Tavo
