#include "flow/storage/player_prefs_module.h"

#include "engine/preferences.h"
#include "flow/storage/security_player_prefs.h"

namespace Tavo {

using Engine::PlayerPrefs;

template <class Store>
void PrefsModule<Store>::SetInt(const std::string& key, int value) {
    Store::SetInt(key, value);
}
template <class Store>
void PrefsModule<Store>::SetBool(const std::string& key, bool value) {
    Store::SetInt(key, value ? 1 : 0);
}
template <class Store>
void PrefsModule<Store>::SetFloat(const std::string& key, float value) {
    Store::SetFloat(key, value);
}
template <class Store>
void PrefsModule<Store>::SetString(const std::string& key, const std::string& value) {
    Store::SetString(key, value);
}
template <class Store>
int PrefsModule<Store>::GetInt(const std::string& key, int defaultValue) {
    return Store::GetInt(key, defaultValue);
}
template <class Store>
bool PrefsModule<Store>::GetBool(const std::string& key, bool defaultValue) {
    int value = Store::GetInt(key, -1);
    return value == -1 ? defaultValue : value != 0;
}
template <class Store>
float PrefsModule<Store>::GetFloat(const std::string& key, float defaultValue) {
    return Store::GetFloat(key, defaultValue);
}
template <class Store>
std::string PrefsModule<Store>::GetString(const std::string& key, const std::string& defaultValue) {
    return Store::GetString(key, defaultValue);
}
template <class Store>
void PrefsModule<Store>::Save() {
    Store::Save();
}
template <class Store>
void PrefsModule<Store>::Load(std::function<void()> /*callback*/) {}
template <class Store>
bool PrefsModule<Store>::HasKey(const std::string& key) {
    return Store::HasKey(key);
}
template <class Store>
void PrefsModule<Store>::SetObjectText(const std::string& key, const std::string& json) {
    Store::SetString(key, json);
}
template <class Store>
std::string PrefsModule<Store>::GetObjectText(const std::string& key) {
    return Store::GetString(key, "");
}

template <>
bool PrefsModule<PlayerPrefs>::KeepStoredFormAside(const std::string& key,
                                                   const std::string& backupKey) {
    std::string stored = PlayerPrefs::GetString(key, "");
    if (stored.empty()) return false;
    PlayerPrefs::SetString(backupKey, stored);
    return true;
}

template <>
bool PrefsModule<SecurityPlayerPrefs>::KeepStoredFormAside(const std::string& key,
                                                           const std::string& backupKey) {
    auto stored = SecurityPlayerPrefs::StoredForm(key);
    if (!stored || stored->empty()) return false;
    PlayerPrefs::SetString(backupKey, *stored);
    return true;
}

template class PrefsModule<PlayerPrefs>;
template class PrefsModule<SecurityPlayerPrefs>;

}  // namespace Tavo
