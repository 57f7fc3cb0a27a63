// Sections: settings - key material - primitives - typed entries.
#include "flow/storage/security_player_prefs.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "engine/charconv.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "level_data/asset_locator.h"

namespace Tavo {
namespace {

using Engine::PlayerPrefs;
namespace Crypto = Engine::Crypto;

// ---- Settings --------------------------------------------------------------------

bool IsLowerHex(std::string_view text, std::size_t length) {
    // The length must match exactly, so an empty or shortened setting fails before any digit is
    // checked.
    if (text.size() != length) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}

// Reads two digits per byte: "0a1f" gives 0x0a and 0x1f. A leftover odd digit is dropped and bad
// digits are not reported, so the text should have passed IsLowerHex first.
Crypto::Bytes HexBytes(std::string_view hex) {
    Crypto::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        unsigned value = 0;
        std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return out;
}

// ---- Key material ----------------------------------------------------------------

struct KeyMaterial {
    std::string saltForKey;  // _saltForKey
    Crypto::Bytes keys;      // _keys
    Crypto::Bytes iv;        // _iv
};

// State shared by the whole process. The material belongs to the current settings, so whoever
// changes settings must also reset it.
struct State {
    std::optional<SecuritySettings> settings;
    std::optional<KeyMaterial> material;
    std::string unusableReason;  // why the last settings file could not be used
    bool triedDefault = false;   // the settings asset was looked for (once per process)
    int derivations = 0;
};

State& S() {
    static State s;
    return s;
}

// Derives the keys on first use and keeps them, as the key derivation is deliberately slow. The
// returned reference holds only until the settings change. It throws when there are no usable
// settings, so callers check IsUsable first.
const KeyMaterial& Material() {
    State& s = S();
    if (s.material) return *s.material;
    // Besides checking, this call may load the default settings, which is why s.settings can be
    // read right after it.
    if (!SecurityPlayerPrefs::IsUsable())
        throw std::logic_error("the encrypted store has no usable security settings");
    // Only the salt is decoded from hex, 16 digits giving 8 bytes; the passphrases go into the
    // derivation as the text they are.
    Crypto::Bytes salt = HexBytes(s.settings->salt);
    KeyMaterial m;
    Crypto::Bytes keySalt = Crypto::Pbkdf2HmacSha1(s.settings->keyPassphrase, salt,
                                                   SecurityPlayerPrefs::kIterations, 16);
    m.saltForKey = Crypto::Base64Encode(keySalt);
    // One derivation yields both parts: the first keySize / 8 bytes become the key and the
    // remaining blockSize / 8 bytes the IV.
    Crypto::Bytes value = Crypto::Pbkdf2HmacSha1(
        s.settings->valuePassphrase, salt, SecurityPlayerPrefs::kIterations,
        SecurityPlayerPrefs::keySize / 8 + SecurityPlayerPrefs::blockSize / 8);
    m.keys.assign(value.begin(), value.begin() + SecurityPlayerPrefs::keySize / 8);
    m.iv.assign(value.begin() + SecurityPlayerPrefs::keySize / 8, value.end());
    s.material = std::move(m);
    ++s.derivations;
    return *s.material;
}

// ---- Typed entries ---------------------------------------------------------------

template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    // Empty text is what GetSecurityValue gives for an absent entry, so it must lead to the
    // caller's default.
    if (text.empty()) return std::nullopt;
    T value{};
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    auto [end, err] = Engine::FromChars(begin, text.data() + text.size(), value);
    // The whole text must be one number in range: "12" is read, while "12x" stops before the end
    // and counts as no value.
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FloatText(float value) {
    char buffer[32];
    auto [end, err] = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    // The fallback covers a conversion that fails, so some text is stored in any case.
    return err == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

// ---- Settings --------------------------------------------------------------------

std::optional<SecuritySettings> SecuritySettings::Load(const std::string& path,
                                                       std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SecuritySettings> {
        if (error) *error = path + ": " + std::move(why);
        return std::nullopt;
    };
    auto text = AssetLocator::ReadText(path);
    if (!text) return fail("cannot read the file");
    auto tree = Engine::Json::Parse(*text);
    if (!tree || !tree->is_object()) return fail("not a JSON object");
    SecuritySettings s;
    struct Entry {
        const char* name;
        std::string* into;
        std::size_t hexDigits;
    };
    for (const Entry& e :
         {Entry{"keyPassphrase", &s.keyPassphrase, 32},
          Entry{"valuePassphrase", &s.valuePassphrase, 32}, Entry{"salt", &s.salt, 16}}) {
        const auto* value = Engine::Json::FindMember(*tree, e.name);
        // The hex check makes sure that HexBytes later gets an even number of valid digits. The
        // first bad member ends the load, so a half-filled record is never returned.
        if (!value || !value->is_string() || !IsLowerHex(value->get<std::string>(), e.hexDigits))
            return fail(std::string("\"") + e.name + "\" must be " + std::to_string(e.hexDigits) +
                        " lower-case hexadecimal digits");
        *e.into = value->get<std::string>();
    }
    return s;
}

std::string SecuritySettings::DefaultPath() {
    return AssetLocator::Resolve("config/security.json").string();
}

void SecurityPlayerPrefs::UseSettings(const SecuritySettings& settings) {
    State& s = S();
    if (s.settings && s.settings->keyPassphrase == settings.keyPassphrase &&
        s.settings->valuePassphrase == settings.valuePassphrase &&
        s.settings->salt == settings.salt)
        return;  // the same settings keep the key material already derived
    s.settings = settings;
    // Dropping the material makes the next use derive keys from the new settings; without this,
    // Material would go on returning the old ones.
    s.material.reset();
    s.unusableReason.clear();
}

bool SecurityPlayerPrefs::UseSettingsFile(const std::string& path) {
    State& s = S();
    // Set before loading, so that a failed file is not read again on each IsUsable call, and an
    // explicit file stops the default one from being looked for.
    s.triedDefault = true;
    std::string error;
    auto settings = SecuritySettings::Load(path, &error);
    if (!settings) {
        // Values written under earlier settings must not be mixed with these: the
        // store is unusable until good settings are given.
        s.settings.reset();
        s.material.reset();
        s.unusableReason = error;
        Engine::Debug::LogError("Security settings unusable: " + error);
        return false;
    }
    UseSettings(*settings);
    return true;
}

bool SecurityPlayerPrefs::IsUsable() {
    State& s = S();
    // Looks for the default file at most once. After a failure the store stays unusable until
    // UseSettings or UseSettingsFile supplies good settings.
    if (!s.settings && !s.triedDefault) UseSettingsFile(SecuritySettings::DefaultPath());
    return s.settings.has_value();
}

const std::string& SecurityPlayerPrefs::UnusableReason() {
    return S().unusableReason;
}

int SecurityPlayerPrefs::DerivationCount() {
    return S().derivations;
}

// ---- Primitives ------------------------------------------------------------------

std::string SecurityPlayerPrefs::MakeHash(std::string_view text) {
    return Crypto::Md5Hex(text);
}

Crypto::Bytes SecurityPlayerPrefs::Encrypt(std::span<const std::uint8_t> plain) {
    const KeyMaterial& m = Material();
    return Crypto::Aes256CbcEncrypt(m.keys, m.iv, plain);
}

Crypto::Bytes SecurityPlayerPrefs::Decrypt(std::span<const std::uint8_t> cipher) {
    const KeyMaterial& m = Material();
    auto plain = Crypto::Aes256CbcDecrypt(m.keys, m.iv, cipher);
    // Damage raises an error instead of looking like an absent entry, so a caller can tell the two
    // apart and keep the stored value aside.
    if (!plain) throw std::runtime_error("stored value does not decrypt (damaged or other keys)");
    return std::move(*plain);
}

std::string SecurityPlayerPrefs::Encrypt(std::string_view text) {
    // Base64 turns the cipher bytes into text, since the preference store keeps the entry as a
    // string.
    return Crypto::Base64Encode(Encrypt(Crypto::AsBytes(text)));
}

std::string SecurityPlayerPrefs::Decrypt(std::string_view base64) {
    auto cipher = Crypto::Base64Decode(base64);
    if (!cipher) throw std::runtime_error("stored value is not Base64 text");
    return Crypto::AsText(Decrypt(*cipher));
}

// The entry's name in the store is a hash of the logical key plus the derived salt. A change of
// keyPassphrase or salt therefore makes earlier entries impossible to find: they read as absent,
// not as damaged.
std::string SecurityPlayerPrefs::PhysicalKey(std::string_view key) {
    std::string salted(key);
    salted += Material().saltForKey;
    return MakeHash(salted);
}

std::optional<std::string> SecurityPlayerPrefs::StoredForm(std::string_view key) {
    // Nothing is decrypted here, so even an entry that no longer decrypts can be copied.
    return PlayerPrefs::StoredText(PhysicalKey(key));
}

void SecurityPlayerPrefs::SetSecurityValue(std::string_view key, std::string_view value) {
    std::string text(value);
    // The hash is appended before encryption, so it is hidden together with the value. For "7" the
    // encrypted text is "7" followed by the 32 hex digits of its MD5, 33 characters in all.
    text += MakeHash(value);
    PlayerPrefs::SetString(PhysicalKey(key), Encrypt(text));
}

// Undoes SetSecurityValue. An absent entry, a text too short for its hash and a hash that does not
// match all give empty text, while bad Base64 or a failed decryption throws through the typed
// getters to the caller.
std::string SecurityPlayerPrefs::GetSecurityValue(std::string_view key) {
    std::string stored = PlayerPrefs::GetString(PhysicalKey(key), "");
    if (stored.empty()) return {};
    std::string text = Decrypt(stored);
    // Without this check the subtraction below would wrap around for short texts, as sizes are
    // unsigned.
    if (text.size() < static_cast<std::size_t>(_hashLen)) return {};
    std::string_view original(text.data(), text.size() - _hashLen);
    std::string_view suffix(text.data() + original.size(), _hashLen);
    // Decryption alone can succeed on altered data or with another key; comparing the hash catches
    // that.
    if (MakeHash(original) != suffix) return {};
    return std::string(original);
}

// ---- Typed entries ---------------------------------------------------------------

void SecurityPlayerPrefs::SetInt(const std::string& key, int value) {
    SetSecurityValue(key, std::to_string(value));
}
void SecurityPlayerPrefs::SetLong(const std::string& key, std::int64_t value) {
    SetSecurityValue(key, std::to_string(value));
}
void SecurityPlayerPrefs::SetFloat(const std::string& key, float value) {
    // The number is written as text and read back by ParseNumber, so the two formats must stay
    // compatible.
    SetSecurityValue(key, FloatText(value));
}
void SecurityPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetSecurityValue(key, value);
}
int SecurityPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    // An absent entry and one that is not a valid int both end in the default; a value too large
    // for int does too.
    return ParseNumber<int>(GetSecurityValue(key)).value_or(defaultValue);
}
std::int64_t SecurityPlayerPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
    return ParseNumber<std::int64_t>(GetSecurityValue(key)).value_or(defaultValue);
}
float SecurityPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return ParseNumber<float>(GetSecurityValue(key)).value_or(defaultValue);
}
std::string SecurityPlayerPrefs::GetString(const std::string& key,
                                           const std::string& defaultValue) {
    std::string value = GetSecurityValue(key);
    // A stored empty string cannot be told from an absent entry, so it also reads as the default.
    return value.empty() ? defaultValue : value;
}
bool SecurityPlayerPrefs::HasKey(const std::string& key) {
    // The entry is decrypted and checked, not just looked up: one with a wrong hash or an empty
    // value counts as absent, and one that does not decrypt throws.
    return !GetSecurityValue(key).empty();
}
void SecurityPlayerPrefs::DeleteKey(const std::string& key) {
    PlayerPrefs::DeleteKey(PhysicalKey(key));
}
void SecurityPlayerPrefs::DeleteAll() {
    // Plain and encrypted entries share one store, so this removes the plain ones as well.
    PlayerPrefs::DeleteAll();
}
bool SecurityPlayerPrefs::Save() {
    return PlayerPrefs::Save();
}

}  // namespace Tavo
