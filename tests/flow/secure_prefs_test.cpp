/*
 * Checks the encrypted preference store from both sides: values go in through the encrypting
 * module, and the raw PlayerPrefs entry is then read, altered or replaced. Both fixture modules
 * share one PlayerPrefs store, the encrypting one under a hashed physical key and the plain one
 * under the key as given. A read undoes Base64, then the encryption, then checks the integrity
 * suffix; tests break these stages one by one to show which failures give the default and which
 * throw. Persistence tests call Save before Close, so later reads come from the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/crypto.h"
#include "engine/preferences.h"
#include "flow/storage/json_service.h"
#include "flow/storage/player_prefs_module.h"
#include "flow/storage/security_player_prefs.h"
#include "support/data_folder_test.h"
#include "support/run_command.h"
#include "support/test_env.h"

using namespace Tavo;
using Engine::PlayerPrefs;

namespace {

struct Sample {
    int a = 1;
    std::string b = "x";
    static void DescribeJson(Engine::Json::Shape<Sample>& s) {
        s.Field("a", &Sample::a).Field("b", &Sample::b);
    }
};

class SecurePrefsTest : public TestSupport::DataFolderTest {
protected:
    // The stored value under K's physical key, changed at one Base64 character.
    void FlipStoredCharacter(const std::string& key, std::size_t index) {
        std::string physical = SecurityPlayerPrefs::PhysicalKey(key);
        std::string stored = PlayerPrefs::GetString(physical);
        // Both replacements are Base64 letters, so the length and the decodability stay as they
        // were, and the text changes whatever character stood there. The index must lie inside the
        // stored text and before any = padding.
        stored[index] = stored[index] == 'A' ? 'B' : 'A';
        PlayerPrefs::SetString(physical, stored);
    }

    JsonDotNetModule m_json;
    SecurePlayerPrefsModule m_secure{m_json};
    PlayerPrefsModule m_plain{m_json};
};

// Runs a shell command and answers its standard output (empty on failure).
std::string Shell(const std::string& command) {
    TestSupport::CommandResult r = TestSupport::RunCommand(command);
    if (r.exitCode != 0) return {};
    std::string out = std::move(r.output);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Turns the colon-separated upper-case bytes that openssl kdf prints into plain lower-case hex, so
// 0A:FF becomes 0aff. The cast to unsigned char matters because std::tolower is undefined for
// negative values.
std::string StripColons(std::string hex) {
    std::string out;
    for (char c : hex)
        if (c != ':') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

TEST_F(SecurePrefsTest, StoredFormMatchesAnIndependentOpensslDerivation) {
    if (Shell("openssl version").empty()) GTEST_SKIP() << "no openssl command";
    std::ifstream in(TestSupport::ShippedSecuritySettingsPath());
    auto settings = nlohmann::json::parse(in);
    const std::string salt = settings["salt"];
    // The passphrase is passed as text although it consists of hex digits, while hexsalt makes
    // openssl decode the salt into bytes. If the command fails the answer is empty, and the size
    // checks below end the test before substr(64) could throw.
    auto kdf = [&](const std::string& pass, int length) {
        return StripColons(Shell("openssl kdf -keylen " + std::to_string(length) +
                                 " -kdfopt digest:SHA1 -kdfopt pass:" + pass +
                                 " -kdfopt hexsalt:" + salt + " -kdfopt iter:1000 PBKDF2"));
    };
    std::string keySaltHex = kdf(settings["keyPassphrase"], 16);
    // 48 bytes are 96 hex digits: the first 64 are the AES-256 key and the remaining 32 the
    // initialisation vector.
    std::string valueHex = kdf(settings["valuePassphrase"], 48);
    ASSERT_EQ(keySaltHex.size(), 32u);
    ASSERT_EQ(valueHex.size(), 96u);
    // The key salt is used as Base64 text and not as raw bytes; 16 bytes make 24 characters,
    // padding included.
    std::string keySalt = Shell("echo " + keySaltHex + " | xxd -r -p | openssl base64 -A");
    ASSERT_EQ(keySalt.size(), 24u);

    m_secure.SetString("PlayerData", "{\"level\":2}");
    // The physical key is the MD5 of the logical name followed by the salt text. printf adds no
    // newline, which would change the digest, and -r prints the digest first, so the leading 32
    // characters are enough.
    std::string physical = Shell("printf '%s' 'PlayerData" + keySalt + "' | openssl dgst -md5 -r");
    physical = physical.substr(0, 32);
    EXPECT_EQ(SecurityPlayerPrefs::PhysicalKey("PlayerData"), physical);
    ASSERT_TRUE(PlayerPrefs::HasKey(physical));

    std::string cipherFile = (m_dir.path() / "value.b64").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // openssl opens it.
    std::ofstream(cipherFile) << PlayerPrefs::GetString(physical);
    std::string plain = Shell("openssl enc -aes-256-cbc -d -a -A -K " + valueHex.substr(0, 64) +
                              " -iv " + valueHex.substr(64) + " -in " + cipherFile);
    // The value is encrypted with the hex MD5 of its own text appended, the suffix a read
    // compares.
    std::string expectedSuffix =
        Shell("printf '%s' '{\"level\":2}' | openssl dgst -md5 -r").substr(0, 32);
    EXPECT_EQ(plain, "{\"level\":2}" + expectedSuffix);
}

// Key and initialisation vector are the same for both values and the logical key takes no part in
// the encryption, so 5 gives one cipher text under both names.
TEST_F(SecurePrefsTest, EqualTextsGiveEqualValuesUnderDifferentKeys) {
    m_secure.SetInt("A", 5);
    m_secure.SetInt("B", 5);
    std::string a = SecurityPlayerPrefs::PhysicalKey("A");
    std::string b = SecurityPlayerPrefs::PhysicalKey("B");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(PlayerPrefs::GetString(a), PlayerPrefs::GetString(b));
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));  // the logical name never reaches the store
}

TEST_F(SecurePrefsTest, TypedValuesRoundTripThroughTheNextRun) {
    m_secure.SetInt("i", -42);
    m_secure.SetFloat("f", 0.1f);
    m_secure.SetString("s", "héllo");
    m_secure.SetBool("t", true);
    m_secure.SetBool("no", false);
    SecurityPlayerPrefs::SetLong("l", 637000000000000000LL);
    m_secure.SetObject("o", Sample{7, "seven"});
    m_secure.Save();
    PlayerPrefs::Close();

    EXPECT_EQ(m_secure.GetInt("i", 0), -42);
    EXPECT_EQ(m_secure.GetFloat("f", 0), 0.1f);
    EXPECT_EQ(m_secure.GetString("s", ""), "héllo");
    EXPECT_TRUE(m_secure.GetBool("t", false));
    EXPECT_FALSE(m_secure.GetBool("no", true));
    EXPECT_TRUE(m_secure.GetBool("never", true));
    EXPECT_FALSE(m_secure.GetBool("never", false));
    EXPECT_EQ(SecurityPlayerPrefs::GetLong("l"), 637000000000000000LL);
    Sample o = m_secure.GetObject("o", Sample{});
    EXPECT_EQ(o.a, 7);
    EXPECT_EQ(o.b, "seven");
}

TEST_F(SecurePrefsTest, AbsentEmptyTamperedAndNullValuesAnswerTheDefault) {
    m_secure.SetString("empty", "");
    EXPECT_EQ(m_secure.GetString("empty", "dflt"), "dflt");
    EXPECT_FALSE(m_secure.HasKey("empty"));

    // "1500" and its suffix fill three blocks. A character of the first block changes
    // only the first two decrypted blocks, so the value still decodes and decrypts
    // (the padding in the last block is untouched) but no longer matches its suffix.
    m_secure.SetInt("coins", 1500);
    // Four digits and the 32-character suffix are 36 bytes, padded to 48, and 48 bytes are 64
    // Base64 characters.
    std::string stored = PlayerPrefs::GetString(SecurityPlayerPrefs::PhysicalKey("coins"));
    ASSERT_EQ(stored.size(), 64u);
    FlipStoredCharacter("coins", 2);
    EXPECT_EQ(m_secure.GetInt("coins", -1), -1);
    EXPECT_FALSE(m_secure.HasKey("coins"));

    m_secure.SetString("obj", "null");
    EXPECT_EQ(m_secure.GetObject("obj", Sample{3, "d"}).a, 3);
    EXPECT_EQ(m_secure.GetObject("missing", Sample{4, "d"}).a, 4);

    m_secure.SetString("text", "12abc");
    EXPECT_EQ(m_secure.GetInt("text", 9), 9);  // present, but not a number
}

TEST_F(SecurePrefsTest, UndecodableValuesRaiseToTheCaller) {
    PlayerPrefs::SetString(SecurityPlayerPrefs::PhysicalKey("bad64"), "not base64!");
    EXPECT_THROW(m_secure.GetString("bad64", ""), std::runtime_error);
    m_secure.SetString("cut", "a value long enough for three blocks of cipher text");
    std::string physical = SecurityPlayerPrefs::PhysicalKey("cut");
    std::string stored = PlayerPrefs::GetString(physical);
    // The 51 characters and the suffix make 83 bytes, padded to 96, or 128 Base64 characters.
    // Replacing the last four, worth three bytes, with AAA=, worth two, leaves 95 bytes of valid
    // Base64, which is no multiple of the 16-byte block.
    PlayerPrefs::SetString(physical, stored.substr(0, stored.size() - 4) + "AAA=");
    EXPECT_THROW(m_secure.GetString("cut", ""), std::runtime_error);

    // Encryption and suffix are intact here, so the failure comes from parsing the cut-off JSON.
    m_secure.SetString("json", "{\"a\": 1,");
    EXPECT_THROW(m_secure.GetObject("json", Sample{}), JsonParseError);
}

TEST_F(SecurePrefsTest, ValuesWrittenWithOtherKeyMaterialDoNotReadBack) {
    m_secure.SetString("k", "v");
    std::string stored = PlayerPrefs::GetString(SecurityPlayerPrefs::PhysicalKey("k"));
    SecuritySettings other{std::string(32, 'a'), std::string(32, 'b'), std::string(16, 'c')};
    SecurityPlayerPrefs::UseSettings(other);
    EXPECT_FALSE(m_secure.HasKey("k"));  // another key salt: another physical key
    // Copied to the new physical key, as otherwise the read would find nothing and never reach the
    // decryption.
    PlayerPrefs::SetString(SecurityPlayerPrefs::PhysicalKey("k"), stored);
    // Either the padding check or the integrity check refuses it; never the old text.
    try {
        EXPECT_EQ(m_secure.GetString("k", "dflt"), "dflt");
    } catch (const std::runtime_error&) {
    }
}

TEST_F(SecurePrefsTest, DeleteAllAlsoRemovesPlainEntries) {
    m_plain.SetInt("EventCount.level_start", 3);
    m_secure.SetInt("secret", 1);
    m_secure.Save();
    SecurityPlayerPrefs::DeleteAll();
    // The deletion has to be saved too, or the file written by the first Save would bring both
    // entries back after Close.
    m_secure.Save();
    PlayerPrefs::Close();
    EXPECT_FALSE(m_plain.HasKey("EventCount.level_start"));
    EXPECT_FALSE(m_secure.HasKey("secret"));
}

TEST_F(SecurePrefsTest, KeyMaterialIsDerivedOnceForAllReadsAndWrites) {
    int before = SecurityPlayerPrefs::DerivationCount();
    TestSupport::UseShippedSecuritySettings();  // the same settings again change nothing
    for (int i = 0; i < 20; ++i) {
        m_secure.SetInt("n" + std::to_string(i), i);
        EXPECT_EQ(m_secure.GetInt("n" + std::to_string(i), -1), i);
    }
    // Twenty writes and twenty reads may cost one derivation at most, for the case that none had
    // been made when the count was taken.
    EXPECT_LE(SecurityPlayerPrefs::DerivationCount(), before + 1);
}

TEST_F(SecurePrefsTest, PlainObjectsAndKeepingAStoredFormAside) {
    EXPECT_EQ(m_plain.GetObject("none", Sample{5, "d"}).a, 5);
    m_plain.SetObject("obj", Sample{6, "six"});
    EXPECT_EQ(PlayerPrefs::GetString("obj"), "{\"a\":6,\"b\":\"six\"}");
    EXPECT_TRUE(m_plain.GetBool("never", true));

    m_secure.SetString("rec", "payload");
    std::string stored = *SecurityPlayerPrefs::StoredForm("rec");
    // The copy goes under the literal name, not a hashed one; an absent source answers false and
    // creates no entry.
    EXPECT_TRUE(m_secure.KeepStoredFormAside("rec", "rec.backup"));
    EXPECT_EQ(PlayerPrefs::GetString("rec.backup"), stored);  // still encrypted
    EXPECT_FALSE(m_secure.KeepStoredFormAside("absent", "absent.backup"));
    EXPECT_FALSE(PlayerPrefs::HasKey("absent.backup"));
}

TEST_F(SecurePrefsTest, SettingsFilesThatCannotBeUsedSayWhy) {
    const std::string hex32(32, 'a');
    struct Case {
        const char* file;
        const char* text;  // nullptr: the file is never written
        const char* why;
    };
    // The first bad field is the one reported: in upper.json the salt is too short as well, but
    // the message names keyPassphrase.
    const Case cases[] = {
        {"missing.json", nullptr, "cannot read the file"},
        {"array.json", "[1, 2]", "not a JSON object"},
        {"short_salt.json", R"({"keyPassphrase": "HEX", "valuePassphrase": "HEX", "salt": "abc"})",
         "\"salt\" must be 16 lower-case hexadecimal digits"},
        {"upper.json", R"({"keyPassphrase": "ABCDEF", "valuePassphrase": "HEX", "salt": "x"})",
         "\"keyPassphrase\" must be 32 lower-case hexadecimal digits"},
    };
    for (const Case& c : cases) {
        const std::string path = (m_dir.path() / c.file).string();
        if (c.text) {
            std::string text = c.text;
            for (auto at = text.find("HEX"); at != std::string::npos; at = text.find("HEX"))
                text.replace(at, 3, hex32);
            std::ofstream(path) << text;
        }
        std::string error;
        EXPECT_FALSE(SecuritySettings::Load(path, &error)) << c.file;
        EXPECT_EQ(error, path + ": " + c.why) << c.file;
    }

    const std::string good = (m_dir.path() / "good.json").string();
    std::ofstream(good) << R"({"keyPassphrase": ")" << hex32 << R"(", "valuePassphrase": ")"
                        << hex32 << R"(", "salt": "0123456789abcdef"})";
    auto settings = SecuritySettings::Load(good, nullptr);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->salt, "0123456789abcdef");
}
