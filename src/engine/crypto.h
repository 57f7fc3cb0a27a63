#pragma once
// Cryptographic primitives over OpenSSL's libcrypto: MD5, Base64, PBKDF2-HMAC-SHA1
// and AES-256-CBC with PKCS#7 padding. Byte buffers are std::vector<std::uint8_t>;
// text goes in and out as its UTF-8 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Crypto {

using Bytes = std::vector<std::uint8_t>;

std::span<const std::uint8_t> AsBytes(std::string_view text);
std::string AsText(std::span<const std::uint8_t> bytes);

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
// 32 lower-case hexadecimal digits, most significant digit of each byte first.
std::string Md5Hex(std::string_view text);
std::string Hex(std::span<const std::uint8_t> bytes);

// Standard alphabet with padding.
std::string Base64Encode(std::span<const std::uint8_t> data);
// Strict: nullopt for a length that is not a multiple of 4, a character outside the
// alphabet or padding anywhere but the end.
std::optional<Bytes> Base64Decode(std::string_view text);

// PBKDF2 (RFC 2898) with HMAC-SHA1: `length` bytes of one continuous derivation.
Bytes Pbkdf2HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt,
                     int iterations, std::size_t length);

// AES-256-CBC with PKCS#7 padding. The key must be 32 bytes and the IV 16 bytes
// (checked: std::invalid_argument otherwise).
Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plain);
// nullopt when the cipher text is not whole blocks or its padding is wrong.
std::optional<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> cipher);

}  // namespace Engine::Crypto
