/*
 * Passes typed reads and writes on to the static functions of the chosen Store once CanUse has
 * agreed; a refused write is dropped and a refused read gives the default. Save, Load and Close
 * skip that check. Objects arrive as JSON text and are kept as ordinary strings. The template
 * bodies live here rather than in the header, so the explicit instantiations at the end supply the
 * code that other files link to.
 */
#include "flow/storage/player_prefs_module.h"

#include "engine/log.h"
#include "engine/preferences.h"
#include "flow/storage/security_player_prefs.h"

namespace Tavo {

using Engine::PlayerPrefs;

namespace {
// Whether the store can be used at all: the encrypted one needs its settings.
template <class Store>
bool StoreUsable() {
    return true;
}
template <>
bool StoreUsable<SecurityPlayerPrefs>() {
    // The first call may load the default settings file, so the answer can depend on disk.
    return SecurityPlayerPrefs::IsUsable();
}
}  // namespace

template <class Store>
bool PrefsModule<Store>::CanUse() {
    if (StoreUsable<Store>()) {
        // Clearing the flag lets a later loss of the settings be logged again.
        m_SaidUnusable = false;
        return true;
    }
    if (!m_SaidUnusable) {
        m_SaidUnusable = true;
        Engine::Debug::LogError(
            "Secure entries (the player record among them) are neither read nor saved in "
            "this run: the security settings are unusable (" +
            SecurityPlayerPrefs::UnusableReason() + ")");
    }
    return false;
}

template <class Store>
void PrefsModule<Store>::SetInt(const std::string& key, int value) {
    if (CanUse()) Store::SetInt(key, value);
}
template <class Store>
void PrefsModule<Store>::SetBool(const std::string& key, bool value) {
    if (CanUse()) Store::SetInt(key, value ? 1 : 0);
}
template <class Store>
void PrefsModule<Store>::SetFloat(const std::string& key, float value) {
    if (CanUse()) Store::SetFloat(key, value);
}
template <class Store>
void PrefsModule<Store>::SetString(const std::string& key, const std::string& value) {
    if (CanUse()) Store::SetString(key, value);
}
template <class Store>
int PrefsModule<Store>::GetInt(const std::string& key, int defaultValue) {
    return CanUse() ? Store::GetInt(key, defaultValue) : defaultValue;
}
template <class Store>
bool PrefsModule<Store>::GetBool(const std::string& key, bool defaultValue) {
    int value = CanUse() ? Store::GetInt(key, -1) : -1;
    // Writes store 1 or 0, so -1 is free to mean absent: 1 gives true, 0 gives false, -1 gives the
    // default.
    return value == -1 ? defaultValue : value != 0;
}
template <class Store>
float PrefsModule<Store>::GetFloat(const std::string& key, float defaultValue) {
    return CanUse() ? Store::GetFloat(key, defaultValue) : defaultValue;
}
template <class Store>
std::string PrefsModule<Store>::GetString(const std::string& key, const std::string& defaultValue) {
    return CanUse() ? Store::GetString(key, defaultValue) : defaultValue;
}
template <class Store>
void PrefsModule<Store>::Save() {
    Store::Save();
}
template <class Store>
void PrefsModule<Store>::Load(std::function<void()> /*callback*/) {}
template <class Store>
bool PrefsModule<Store>::HasKey(const std::string& key) {
    return CanUse() && Store::HasKey(key);
}
template <class Store>
bool PrefsModule<Store>::IsStoreReadable() {
    // Encrypted entries live in the same PlayerPrefs store, so both services retry opening that
    // one.
    return CanUse() && PlayerPrefs::RetryOpen();
}
template <class Store>
void PrefsModule<Store>::Close() {
    PlayerPrefs::Flush();
}
template <class Store>
void PrefsModule<Store>::SetObjectText(const std::string& key, const std::string& json) {
    if (CanUse()) Store::SetString(key, json);
}
template <class Store>
std::string PrefsModule<Store>::GetObjectText(const std::string& key) {
    // An empty answer makes GetObject return its default without parsing.
    return CanUse() ? Store::GetString(key, "") : std::string();
}

template <>
bool PrefsModule<PlayerPrefs>::KeepStoredFormAside(const std::string& key,
                                                   const std::string& backupKey) {
    std::string stored = PlayerPrefs::StoredText(key).value_or("");
    if (stored.empty()) return false;
    PlayerPrefs::SetString(backupKey, stored);
    return true;
}

template <>
bool PrefsModule<SecurityPlayerPrefs>::KeepStoredFormAside(const std::string& key,
                                                           const std::string& backupKey) {
    // This must come before StoredForm, which needs the key material to find the entry and throws
    // without settings.
    if (!CanUse()) return false;
    auto stored = SecurityPlayerPrefs::StoredForm(key);
    if (!stored || stored->empty()) return false;
    // The copy goes to the plain store under backupKey itself, neither hashed nor encrypted again.
    PlayerPrefs::SetString(backupKey, *stored);
    return true;
}

// These must follow the specializations above, which would otherwise come too late to be used.
template class PrefsModule<PlayerPrefs>;
template class PrefsModule<SecurityPlayerPrefs>;

}  // namespace Tavo
