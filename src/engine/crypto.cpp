/*
 * Offers text and byte conversions, MD5, PBKDF2 key derivation and AES-256-CBC on top of OpenSSL.
 * HmacSha1 does the hashing for Pbkdf2HmacSha1, which yields as many bytes as asked for, so a
 * length of 32 fits the AES key. The functions keep no state between calls. A wrong key or IV size
 * or a bad iteration count throws, while input that cannot be decoded or decrypted comes back as
 * nullopt.
 */
#include "engine/crypto.h"

// OpenSSL's one-call block functions (AES, SHA-1, MD5): the EVP layer above them
// fetches every algorithm from a provider table on first use, which costs a run
// over two megabytes of pages and start-up work for the same bytes. They are
// marked deprecated since OpenSSL 3.0 but kept.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Engine::Crypto {
namespace {

// The OpenSSL calls and the IV copies take bare pointers and read 32 and 16 bytes whatever the
// spans hold, so the sizes must be checked before them.
void CheckKeyAndIv(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != 32) throw std::invalid_argument("AES-256 needs a 32-byte key");
    if (iv.size() != 16) throw std::invalid_argument("AES-CBC needs a 16-byte IV");
}

// HMAC-SHA1 (RFC 2104) with the key's inner and outer states worked out once, so
// that each PBKDF2 iteration costs two compressions.
class HmacSha1 {
public:
    explicit HmacSha1(std::string_view key) {
        std::uint8_t block[SHA_CBLOCK] = {};
        // A key longer than the 64-byte block is replaced by its 20-byte digest, a shorter one is
        // used as it is, and the zeros already in the block fill the rest.
        if (key.size() > SHA_CBLOCK)
            SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), block);
        else
            std::memcpy(block, key.data(), key.size());
        std::uint8_t pad[SHA_CBLOCK];
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad[i] = block[i] ^ 0x36;
        SHA1_Init(&m_inner);
        SHA1_Update(&m_inner, pad, sizeof pad);
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad[i] = block[i] ^ 0x5c;
        SHA1_Init(&m_outer);
        SHA1_Update(&m_outer, pad, sizeof pad);
    }
    // out = HMAC(key, first || second)
    void Mac(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
             std::uint8_t (&out)[SHA_DIGEST_LENGTH]) const {
        // Working on a copy leaves the saved state untouched, so one object serves many calls.
        SHA_CTX ctx = m_inner;
        SHA1_Update(&ctx, first.data(), first.size());
        SHA1_Update(&ctx, second.data(), second.size());
        // The inputs may overlap the output, as in the PBKDF2 loop: both have been taken in before
        // out is first written.
        SHA1_Final(out, &ctx);
        ctx = m_outer;
        SHA1_Update(&ctx, out, SHA_DIGEST_LENGTH);
        SHA1_Final(out, &ctx);
    }

private:
    SHA_CTX m_inner{};
    SHA_CTX m_outer{};
};

// Gives -1 for characters outside the alphabet, '=' included, so callers must deal with padding
// themselves.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    // The span borrows the text's storage, which must outlive it.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string AsText(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 16> digest{};
    MD5(data.data(), data.size(), digest.data());
    return digest;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0x3f becomes "3f".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

std::string Md5Hex(std::string_view text) {
    auto digest = Md5(AsBytes(text));
    return Hex(digest);
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // Each started group of 3 bytes takes 4 characters, so 4 bytes need 8. The closing NUL that
    // EVP_EncodeBlock adds falls on the string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    if (data.empty()) return out;
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                            static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // Text without its padding is refused unless its length happens to be a multiple of 4.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // An '=' in the wrong place fails here too: "QQ=A" counts one padding character, so the '=' at
    // index 2 is tested and refused. Line breaks and blanks are refused as well.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (Base64Value(text[i]) < 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            // Padding adds zero bits, and the bytes they form are cut off after the loop: "QQ=="
            // gives 0x41, 0, 0 and keeps only 0x41.
            int v = text[i + j] == '=' ? 0 : Base64Value(text[i + j]);
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        out.push_back(static_cast<std::uint8_t>(group >> 8));
        out.push_back(static_cast<std::uint8_t>(group));
    }
    out.resize(out.size() - padding);
    return out;
}

Bytes Pbkdf2HmacSha1(std::string_view passphrase, std::span<const std::uint8_t> salt,
                     int iterations, std::size_t length) {
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
    const HmacSha1 hmac(passphrase);
    Bytes out;
    out.reserve(length);
    // Each block yields 20 bytes and is numbered from 1, as PBKDF2 demands. A length of 32 takes
    // all of block 1 and 12 bytes of block 2.
    for (std::uint32_t block = 1; out.size() < length; ++block) {
        // The number is hashed in big-endian order whatever the machine's own byte order; another
        // order would derive a different key.
        const std::uint8_t index[4] = {
            static_cast<std::uint8_t>(block >> 24), static_cast<std::uint8_t>(block >> 16),
            static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
        std::uint8_t u[SHA_DIGEST_LENGTH];
        hmac.Mac(salt, index, u);
        std::uint8_t t[SHA_DIGEST_LENGTH];
        std::memcpy(t, u, sizeof t);
        // Starts at 1 because the salted call above was the first iteration. Each further one
        // hashes the previous result and folds it into t by XOR.
        for (int i = 1; i < iterations; ++i) {
            hmac.Mac(u, {}, u);
            for (int k = 0; k < SHA_DIGEST_LENGTH; ++k)
                t[k] ^= u[k];
        }
        const std::size_t take = std::min<std::size_t>(SHA_DIGEST_LENGTH, length - out.size());
        out.insert(out.end(), t, t + take);
    }
    return out;
}

Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plain) {
    CheckKeyAndIv(key, iv);
    // PKCS#7: 1 to 16 bytes, each holding the count; a whole block when none is short.
    const std::size_t pad = 16 - plain.size() % 16;
    Bytes in(plain.begin(), plain.end());
    // A 20-byte text gets 12 bytes of value 12 and becomes 32 long; a 16-byte text gets 16 more,
    // so the last byte is a count in every case.
    in.insert(in.end(), pad, static_cast<std::uint8_t>(pad));
    AES_KEY schedule;
    if (AES_set_encrypt_key(key.data(), 256, &schedule) != 0)
        throw std::runtime_error("AES encryption failed");
    std::uint8_t chain[16];
    // AES_cbc_encrypt overwrites its IV argument as it goes, so it gets a copy and the caller's IV
    // stays as it was.
    std::memcpy(chain, iv.data(), sizeof chain);
    Bytes out(in.size());
    AES_cbc_encrypt(in.data(), out.data(), in.size(), &schedule, chain, AES_ENCRYPT);
    return out;
}

std::optional<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> cipher) {
    // Encryption adds at least one byte and fills whole blocks, so an empty or uneven length
    // cannot be its output. This comes before the key check: such input gives nullopt even with a
    // key of the wrong size.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    CheckKeyAndIv(key, iv);
    AES_KEY schedule;
    // Decryption needs its own key schedule; the one made for encryption does not work here.
    if (AES_set_decrypt_key(key.data(), 256, &schedule) != 0) return std::nullopt;
    std::uint8_t chain[16];
    std::memcpy(chain, iv.data(), sizeof chain);
    Bytes out(cipher.size());
    AES_cbc_encrypt(cipher.data(), out.data(), cipher.size(), &schedule, chain, AES_DECRYPT);
    const std::uint8_t pad = out.back();
    // The range test also keeps the subtraction below from wrapping, since out holds at least 16
    // bytes. A wrong key or damaged data usually ends here or in the loop.
    if (pad < 1 || pad > 16) return std::nullopt;
    for (std::size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != pad) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

}  // namespace Engine::Crypto
