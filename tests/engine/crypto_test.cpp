/*
 * Checks the engine's digest, Base64, key derivation and AES-256-CBC functions in two ways:
 * against fixed known answers, and against OpenSSL's EVP functions run on the same input. Binary
 * results are mostly compared as hex text, so that a failed check prints something readable. The
 * cipher comparison takes its key and IV from the engine's own derivation, but hands the same
 * bytes to both sides, so it does not depend on the derivation being right.
 */
#include "engine/crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine::Crypto;

namespace {

Bytes FromHex(const std::string& hex) {
    Bytes out;
    // The bound `i + 1 < size` drops an odd last digit, so "abc" gives the single byte 0xab.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

}  // namespace

TEST(CryptoTest, Md5MatchesPublishedDigests) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(CryptoTest, Base64RoundTripsThePublishedTable) {
    // Lengths 0 to 6 cover every remainder modulo 3, hence two, one and no '=' signs. The last row
    // has bytes above 0x7f, which would encode wrongly if a signed char were widened with its
    // sign.
    const std::vector<std::pair<std::string, std::string>> table = {{"", ""},
                                                                    {"f", "Zg=="},
                                                                    {"fo", "Zm8="},
                                                                    {"foo", "Zm9v"},
                                                                    {"foob", "Zm9vYg=="},
                                                                    {"fooba", "Zm9vYmE="},
                                                                    {"foobar", "Zm9vYmFy"},
                                                                    {"\xff\xfe", "//4="}};
    for (const auto& [plain, encoded] : table) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded) << plain;
        auto decoded = Base64Decode(encoded);
        // Must be an ASSERT: it leaves the test before an empty result is dereferenced below.
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(AsText(*decoded), plain);
    }
}

TEST(CryptoTest, Base64RejectsMalformedText) {
    // In order: a length that is no multiple of four, data after a pad sign, a character outside
    // the alphabet, padding alone, one digit (6 bits, less than a byte), and a trailing newline.
    for (const char* bad : {"Zm9", "Zm=v", "Zm9v!A==", "====", "Z===", "Zm9v\n"})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(CryptoTest, Pbkdf2MatchesRfc6070Vectors) {
    Bytes salt = {'s', 'a', 'l', 't'};
    EXPECT_EQ(Hex(Pbkdf2HmacSha1("password", salt, 1, 20)),
              "0c60c80f961f0e71f3a9b524af6012062fe037a6");
    // The second iteration is XORed onto the first. Code that returned only the last HMAC would
    // pass with one iteration and fail here.
    EXPECT_EQ(Hex(Pbkdf2HmacSha1("password", salt, 2, 20)),
              "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    EXPECT_EQ(Hex(Pbkdf2HmacSha1("password", salt, 4096, 20)),
              "4b007901b765489abead49d926f721d065a429c1");
    // A longer output continues the same derivation: its head is the shorter output.
    EXPECT_EQ(Hex(Pbkdf2HmacSha1("password", salt, 2, 48)).substr(0, 40),
              "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
}

TEST(CryptoTest, AesCbcMatchesNistVectorAndPadsWholeBlocks) {
    Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    Bytes cipher = Aes256CbcEncrypt(key, iv, plain);
    ASSERT_EQ(cipher.size(), 32u);  // a full block of padding follows a whole block
    // The expected text covers the data block only. In CBC the first cipher block depends on the
    // key, the IV and the first plain block, so the padding block after it changes nothing here.
    EXPECT_EQ(Hex(std::span(cipher).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    auto back = Aes256CbcDecrypt(key, iv, cipher);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);

    EXPECT_EQ(Aes256CbcEncrypt(key, iv, {}).size(), 16u);
    // Cipher text that is not a whole number of blocks, or has no block at all, gives an empty
    // result; a key of the wrong length throws instead.
    EXPECT_FALSE(Aes256CbcDecrypt(key, iv, Bytes(15, 0)));
    EXPECT_FALSE(Aes256CbcDecrypt(key, iv, {}));
    EXPECT_THROW(Aes256CbcEncrypt(Bytes(16, 0), iv, plain), std::invalid_argument);
}

// The derivation and the cipher are built from OpenSSL's block functions; OpenSSL's
// own EVP layer is the reference for what the published vectors leave out: keys
// longer than a SHA-1 block (hashed first), empty salts, lengths that end inside a
// block, every padding length, and cipher texts whose padding is wrong.
TEST(CryptoTest, DerivationAndCipherAgreeWithOpensslsEvpLayer) {
    struct Case {
        std::string passphrase;
        std::string salt;
        int iterations;
        std::size_t length;
    };
    // 64 bytes fill a SHA-1 block exactly and 65 is the first length that gets hashed. An output
    // of 41 bytes is two 20-byte digests and one byte more. The strings with a zero byte inside
    // pass their length, or they would end at it.
    const Case cases[] = {
        {std::string(64, 'k'), "salt", 3, 20},
        {std::string(65, 'k'), "salt", 3, 32},
        {std::string(200, 'x'), "", 10, 41},
        {"", "only salt", 1, 7},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16},
    };
    for (const Case& c : cases) {
        Bytes expected(c.length);
        ASSERT_EQ(
            PKCS5_PBKDF2_HMAC(c.passphrase.data(), static_cast<int>(c.passphrase.size()),
                              AsBytes(c.salt).data(), static_cast<int>(c.salt.size()), c.iterations,
                              EVP_sha1(), static_cast<int>(c.length), expected.data()),
            1);
        EXPECT_EQ(Hex(Pbkdf2HmacSha1(c.passphrase, AsBytes(c.salt), c.iterations, c.length)),
                  Hex(expected))
            << c.passphrase.size() << " byte passphrase";
    }

    Bytes key = Pbkdf2HmacSha1("key", AsBytes("salt"), 2, 32);
    Bytes iv = Pbkdf2HmacSha1("iv", AsBytes("salt"), 2, 16);
    // Sizes at and beside the block edges, giving padding of 16, 15 and 1 bytes; 100 bytes leave 4
    // in the last block and so take 12.
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        Bytes plain(size);
        // The factor 37 is odd, so the bytes do not repeat within 256 positions, and a swapped or
        // repeated block would show.
        for (std::size_t i = 0; i < size; ++i)
            plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
        // Padding adds 1 to 16 bytes, so this is always enough room; the resize below cuts it to
        // what was written.
        Bytes expected(size + 16);
        int written = 0, tail = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
        // Update writes whole blocks only and Final adds the padded rest, so Final has to start at
        // `written`. For 17 bytes each writes 16.
        EVP_EncryptUpdate(ctx, expected.data(), &written, plain.data(), static_cast<int>(size));
        EVP_EncryptFinal_ex(ctx, expected.data() + written, &tail);
        EVP_CIPHER_CTX_free(ctx);
        expected.resize(static_cast<std::size_t>(written + tail));
        const Bytes cipher = Aes256CbcEncrypt(key, iv, plain);
        EXPECT_EQ(Hex(cipher), Hex(expected)) << size << " bytes";
        EXPECT_EQ(Aes256CbcDecrypt(key, iv, cipher), plain) << size << " bytes";
    }

    // A last block decrypting to a bad pad count, or to uneven padding bytes.
    auto withLastBlock = [&](Bytes last) {
        // Sixteen plain bytes encrypt to two blocks, the second being pure padding. That second
        // block is the one replaced.
        Bytes cipher = Aes256CbcEncrypt(key, iv, Bytes(16, 1));
        // Encrypting the wanted plain block under the previous block as IV gives a
        // block that decrypts to it.
        Bytes previous(cipher.begin(), cipher.begin() + 16);
        Bytes forged = Aes256CbcEncrypt(key, previous, last);
        // `last` is itself a whole block, so its encryption has a padding block behind it; only
        // the first 16 bytes are wanted.
        std::copy(forged.begin(), forged.begin() + 16, cipher.begin() + 16);
        return Aes256CbcDecrypt(key, iv, cipher);
    };
    // The last byte is the pad count: 0 and 17 lie outside 1 to 16. `uneven` ends in 4, so bytes
    // 12 to 15 should all be 4, but byte 13 is 3.
    Bytes zeroPad(16, 0), bigPad(16, 17), uneven(16, 4);
    uneven[13] = 3;
    Bytes good(16, 4);
    EXPECT_FALSE(withLastBlock(zeroPad));
    EXPECT_FALSE(withLastBlock(bigPad));
    EXPECT_FALSE(withLastBlock(uneven));
    ASSERT_TRUE(withLastBlock(good));
    // Two blocks are 32 bytes; taking off the 4 padding bytes leaves 28.
    EXPECT_EQ(withLastBlock(good)->size(), 28u);
}
