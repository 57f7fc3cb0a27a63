#pragma once
// SecurityPlayerPrefs: encrypted entries in the preference store.
//
// Stored form of a logical key K and text V, with the key-salt text S:
//   physical key   = MakeHash(K + S)      (MD5 of the UTF-8 bytes, 32 lower-case hex digits)
//   physical value = Base64(AES-256-CBC-PKCS7(key, IV, V + MakeHash(V)))
// The same key and IV serve every value, so equal texts give equal stored values.
// Key material comes from PBKDF2-HMAC-SHA1 (1000 iterations) over the two
// passphrases of the build's security settings with their 8-byte salt:
//   S   = Base64 of the first 16 bytes derived from the key passphrase
//   key = the first 32 bytes derived from the value passphrase, IV = the next 16.
// It is derived once per process, on first use, from the settings given to
// UseSettings, or else from the settings asset config/security.json.
//
// Reads: a missing or empty value, or one whose MD5 suffix does not match, reads as
// absent; a value that is not Base64 or does not decrypt raises
// std::runtime_error to the caller. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto.h"

namespace Tavo {

// The build's security settings. Secrets: never log or show them.
struct SecuritySettings {
    std::string keyPassphrase;    // 32 lower-case hexadecimal digits
    std::string valuePassphrase;  // 32 lower-case hexadecimal digits
    std::string salt;             // 8 bytes as 16 lower-case hexadecimal digits

    // Reads a settings asset; nullopt (with the reason in `error`) when the file is
    // missing or a value has the wrong form.
    static std::optional<SecuritySettings> Load(const std::string& path, std::string* error);
    // config/security.json in the assets folder.
    static std::string DefaultPath();
};

class SecurityPlayerPrefs {
public:
    static constexpr int keySize = 256;
    static constexpr int blockSize = 128;
    static constexpr int _hashLen = 32;
    static constexpr int kIterations = 1000;

    // Settings for the key material; different settings take effect at the next use.
    static void UseSettings(const SecuritySettings& settings);
    // Loads the settings asset and uses it; false (with an error logged) when unusable,
    // and the encrypted store is then unusable too (no earlier settings stay in use).
    static bool UseSettingsFile(const std::string& path);
    // Whether encrypted entries can be read and written: settings were given, or the
    // settings asset loads (tried once; the failure is logged once). While false, the
    // operations below that need key material raise std::logic_error.
    static bool IsUsable();
    // Why the store is unusable ("<path>: <reason>"); empty while it is usable.
    static const std::string& UnusableReason();
    // How many times the key material was derived in this process.
    static int DerivationCount();

    static void SetInt(const std::string& key, int value);
    static void SetLong(const std::string& key, std::int64_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    // Removes the hashed key.
    static void DeleteKey(const std::string& key);
    // Empties the whole preference store, plain entries included.
    static void DeleteAll();
    static bool Save();

    static std::string MakeHash(std::string_view text);
    static Engine::Crypto::Bytes Encrypt(std::span<const std::uint8_t> plain);
    // std::runtime_error when the bytes do not decrypt.
    static Engine::Crypto::Bytes Decrypt(std::span<const std::uint8_t> cipher);
    // UTF-8 in, Base64 out.
    static std::string Encrypt(std::string_view text);
    // Base64 in, UTF-8 out; std::runtime_error for text that is not Base64 or does not
    // decrypt.
    static std::string Decrypt(std::string_view base64);

    // The preference-store key that holds K.
    static std::string PhysicalKey(std::string_view key);
    // The value exactly as stored under K's physical key; nullopt when there is none.
    static std::optional<std::string> StoredForm(std::string_view key);

    // The logical text under K: empty when absent or when its check fails.
    static std::string GetSecurityValue(std::string_view key);
    static void SetSecurityValue(std::string_view key, std::string_view value);
};

}  // namespace Tavo
