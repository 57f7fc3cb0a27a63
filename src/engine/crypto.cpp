#include "engine/crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace Engine::Crypto {
namespace {

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

void CheckKeyAndIv(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != 32) throw std::invalid_argument("AES-256 needs a 32-byte key");
    if (iv.size() != 16) throw std::invalid_argument("AES-CBC needs a 16-byte IV");
}

// Runs one whole encryption or decryption; false when OpenSSL refuses (bad padding).
bool RunCipher(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
               std::span<const std::uint8_t> in, Bytes& out) {
    CheckKeyAndIv(key, iv);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::bad_alloc();
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1)
        throw std::runtime_error("AES-256-CBC is not available");
    out.resize(in.size() + 16);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) !=
        1)
        return false;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return false;
    out.resize(static_cast<std::size_t>(written + tail));
    return true;
}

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
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string AsText(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 16> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
        throw std::runtime_error("MD5 is not available");
    return digest;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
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
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    if (data.empty()) return out;
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                            static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (Base64Value(text[i]) < 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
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
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(length), out.data()) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA1 is not available");
    return out;
}

Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plain) {
    Bytes out;
    if (!RunCipher(true, key, iv, plain, out)) throw std::runtime_error("AES encryption failed");
    return out;
}

std::optional<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> cipher) {
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    Bytes out;
    if (!RunCipher(false, key, iv, cipher, out)) return std::nullopt;
    return out;
}

}  // namespace Engine::Crypto
