// Remote configuration against a loopback server and a file: the fetch fills the
// values and the "Remote" + key cache, per-platform names and test values apply,
// and hostile answers leave the cached values and the defaults standing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "flow/storage/json_service.h"
#include "flow/storage/player_prefs_module.h"
#include "sdk/sdk_settings.h"
#include "services/remote_config_module.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

using namespace Tavo;
using TestSupport::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

// Adds nothing to Behaviour; it exists so that the module can be given a component of a live game
// object as its host.
struct Host : Engine::Behaviour {};

// Three keys with different settings. IsCombo is read from the answer under its Android name and
// has a test value, Coins has no platform name and is read under its own key, and Title has
// neither a platform name nor a test value.
std::vector<RemoteConfigData> Configs() {
    RemoteConfigData combo;
    combo.keyName = "IsCombo";
    combo.remoteKeyAndroid = "is_combo_android";
    combo.testValue = "false";
    RemoteConfigData coins;
    coins.keyName = "Coins";
    coins.testValue = "7";
    RemoteConfigData title;
    title.keyName = "Title";
    return {combo, coins, title};
}

// Make builds a module and Load runs one fetch to its end. Modules made in the same test share
// m_plain, the store behind the cache, so making a second one stands for a later run of the game.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        Engine::Application::SetPersistentDataPath(m_dir.str());
        m_listener = Engine::Debug::AddListener(
            [this](Engine::LogType, const std::string& m) { m_logs.push_back(m); });
        // The host is created after the reset and belongs to its game object, so the fixture keeps
        // only a plain pointer.
        m_host = Engine::GameObject::Create("host")->AddComponent<Host>();
        m_plain = std::make_unique<PlayerPrefsModule>(m_json);
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        m_plain.reset();
        Engine::Runtime::Reset();
    }
    std::unique_ptr<FirebaseRemoteConfigModule> Make(bool isTest = false) {
        auto m = std::make_unique<FirebaseRemoteConfigModule>(*m_host, m_json, nullptr, *m_plain,
                                                              isTest, Configs());
        // Limits small enough for the tests to cross quickly: the slow answer takes 1000 ms
        // against 400, and the huge one has 10012 bytes against 4096.
        m->requestOptions.totalTimeoutMs = 400;
        m->requestOptions.maxAnswerBytes = 4096;
        return m;
    }
    // Loads from `address`; the number of callbacks. The frames run while the answer
    // is awaited have no length: game time, which the fetch throttle counts, must not
    // depend on how fast the loopback server answers on a busy machine.
    int Load(FirebaseRemoteConfigModule& m, const std::string& address) {
        m.SetAddress(address);
        int calls = 0;
        m.Load([&] { ++calls; });
        const Engine::RuntimeSettings normal = Engine::Runtime::settings();
        Engine::RuntimeSettings waiting = normal;
        waiting.frameTime = 0.0;
        Engine::Runtime::Configure(waiting);
        // This limit is in real time, since game time stands still here. If no callback comes, the
        // loop gives up and Load returns 0 instead of hanging the test.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (calls == 0 && std::chrono::steady_clock::now() < end) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(1ms);
        }
        Engine::Runtime::Configure(normal);
        // Two frames at the restored length follow the callback. A second callback in them would
        // be counted too, so a result of 1 means it did not run twice. They are also the only game
        // time that a Load takes.
        Engine::Runtime::RunFrames(2);
        return calls;
    }
    // Counts the messages that start with the prefix: rfind with position 0 can match only at the
    // beginning. This lets a test check a line whose end varies, such as a throttle time.
    int Logged(const std::string& prefix) const {
        int n = 0;
        for (const auto& m : m_logs)
            n += m.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    TestSupport::TempDir m_dir;
    JsonDotNetModule m_json;
    Host* m_host = nullptr;
    std::unique_ptr<PlayerPrefsModule> m_plain;
    std::vector<std::string> m_logs;
    int m_listener = 0;
};

TEST_F(RemoteConfigTest, AFetchFillsValuesAndTheCacheThatOutlivesTheModule) {
    LoopbackHttpServer server;
    server.Set("/config.json",
               {200, R"({"is_combo_android":"FALSE","Coins":30,"Title":"Hello","Other":"x"})", {}});
    auto remote = Make();
    // Nothing is fetched or cached yet, so the caller's default comes back.
    EXPECT_EQ(remote->GetInt("Coins", 5), 5);
    EXPECT_EQ(Load(*remote, server.BaseUrl() + "/config.json"), 1);
    EXPECT_EQ(Logged("Remote data loaded and ready"), 1);
    // The default passed is true, so false can only come from the answer.
    EXPECT_FALSE(remote->GetBool("IsCombo", true));  // per-platform name, any case
    EXPECT_EQ(remote->GetInt("Coins", 5), 30);
    EXPECT_FLOAT_EQ(remote->GetFloat("Coins", 1.0f), 30.0f);
    EXPECT_EQ(remote->GetString("Title", "-"), "Hello");
    EXPECT_TRUE(remote->HasKey("Other"));
    // The answer held the number 30, but the cache keeps values as text.
    EXPECT_EQ(m_plain->GetString("RemoteCoins", ""), "30");
    EXPECT_EQ(m_plain->GetString("RemoteOther", "none"), "none");  // only configured keys

    // A later run without a network reads the cache.
    remote = Make();
    // This module never loads, so 30 and false can only come from what the first one left in
    // m_plain.
    EXPECT_EQ(remote->GetInt("Coins", 5), 30);
    EXPECT_FALSE(remote->GetBool("IsCombo", true));
}

TEST_F(RemoteConfigTest, HostileAnswersKeepTheCacheAndDefaults) {
    LoopbackHttpServer server;
    server.Set("/good", {200, R"({"Coins":"12"})", {}});
    server.Set("/500", {500, R"({"Coins":"99"})", {}});
    server.Set("/empty", {200, "", {}});
    server.Set("/text", {200, "Coins=99", {}});
    server.Set("/array", {200, "[99]", {}});
    server.Set("/huge", {200, "{\"Coins\":\"" + std::string(10000, '9') + "\"}", {}});
    server.Set("/slow", {200, R"({"Coins":"99"})", 1000ms});
    auto remote = Make();
    // A good fetch first puts 12 into the cache. The bad answers that carry a value use 99 or a
    // run of nines, so one that slipped through would be seen.
    ASSERT_EQ(Load(*remote, server.BaseUrl() + "/good"), 1);
    for (const std::string& address :
         {server.BaseUrl() + "/500", server.BaseUrl() + "/empty", server.BaseUrl() + "/text",
          server.BaseUrl() + "/array", server.BaseUrl() + "/huge", server.BaseUrl() + "/slow",
          TestSupport::RefusedBaseUrl() + "/good", std::string("file:/no/such/file.json"),
          std::string()}) {
        SCOPED_TRACE(address);
        m_logs.clear();
        // A new module for each address holds no value from an earlier fetch, so the 12 read below
        // has to come from the cache and not the default of 5.
        auto fresh = Make();
        EXPECT_EQ(Load(*fresh, address), 1);
        EXPECT_EQ(Logged("Fetch failed for unknown reason"), 1);
        EXPECT_EQ(fresh->GetInt("Coins", 5), 12);
        EXPECT_EQ(m_plain->GetString("RemoteCoins", ""), "12");
    }
}

// Too many fetches in the window, or a server asking to slow down, end as throttled:
// the network is not asked, the cached values stand, the callback still runs, and a
// fetch goes out again once the window has passed.
TEST_F(RemoteConfigTest, ThrottledFetchesKeepTheValuesUntilTheWindowPasses) {
    // Two fetches are allowed within half a second of game time, and a server that answers 429
    // causes a pause of the same length.
    Sdk::SdkSettings settings;
    settings.remoteFetchLimit = 2;
    settings.remoteFetchWindowSeconds = 0.5;
    settings.remoteServerThrottleSeconds = 0.5;
    Sdk::SdkSettings::Set(settings);
    // The settings are global, and a failed ASSERT returns from the test at once. Restoring them
    // in a destructor covers that way out as well.
    struct Restore {
        ~Restore() { Sdk::SdkSettings::Set(Sdk::SdkSettings{}); }
    } restore;
    LoopbackHttpServer server;
    server.Set("/config.json", {200, R"({"Coins":"12"})", {}});
    server.Set("/busy", {429, R"({"Coins":"99"})", {}});
    auto remote = Make();
    const std::string address = server.BaseUrl() + "/config.json";
    ASSERT_EQ(Load(*remote, address), 1);
    ASSERT_EQ(Load(*remote, address), 1);
    m_logs.clear();
    // The third fetch within the window. The callback still runs, but the server's count stays at
    // 2, so the refusal happened before any request was sent.
    EXPECT_EQ(Load(*remote, address), 1);
    EXPECT_EQ(Logged("Fetch throttled until "), 1);
    EXPECT_EQ(server.Count("/config.json"), 2);
    EXPECT_EQ(remote->Sdk().FailureReason(), Sdk::FetchFailureReason::Throttled);
    EXPECT_GT(remote->Sdk().ThrottleEndTime(), 0.0);
    EXPECT_EQ(remote->GetInt("Coins", 5), 12);

    // The frames have to add up to more than the 0.5 second window, which for 40 of them means a
    // frame longer than 0.0125 seconds.
    Engine::Runtime::RunFrames(40);  // past the window
    // A new value shows that the next result is a fresh answer and not the old 12.
    server.Set("/config.json", {200, R"({"Coins":"13"})", {}});
    EXPECT_EQ(Load(*remote, address), 1);
    EXPECT_EQ(server.Count("/config.json"), 3);
    EXPECT_EQ(remote->GetInt("Coins", 5), 13);

    // Empties the window again, so that the refusal below can only come from the server's pause.
    // Without this wait, the fetch of 13, the busy one and the last would be three in one window,
    // and the limit of 2 could refuse the last by itself.
    Engine::Runtime::RunFrames(40);
    m_logs.clear();
    EXPECT_EQ(Load(*remote, server.BaseUrl() + "/busy"), 1);
    EXPECT_EQ(Logged("Fetch throttled until "), 1);
    EXPECT_EQ(remote->GetInt("Coins", 5), 13);
    EXPECT_EQ(Load(*remote, address), 1);  // still inside the server's pause
    // Still 3, so the pause set off by /busy also holds back fetches of other addresses.
    EXPECT_EQ(server.Count("/config.json"), 3);
}

// A caller's cache expiration answers a young fetch of the same address from the
// last answer; zero (what the game uses) always asks.
TEST_F(RemoteConfigTest, CacheExpirationAnswersYoungFetchesFromTheLastOne) {
    LoopbackHttpServer server;
    server.Set("/config.json", {200, R"({"Coins":"12"})", {}});
    // The SDK is driven directly here, because the expiration is an argument of its fetch and the
    // module's Load does not take one.
    Sdk::RemoteConfigSdk sdk;
    auto fetch = [&](double expiration) {
        sdk.FetchAsync(server.BaseUrl() + "/config.json", {}, expiration);
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!sdk.IsFetchDone() && std::chrono::steady_clock::now() < end) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(1ms);
        }
        return sdk.Status();
    };
    // The first fetch has no earlier answer to use and goes to the server; the second is answered
    // from it. Both report success, so only the server's count tells them apart: 1 after both, 2
    // after the fetch with zero.
    EXPECT_EQ(fetch(3600), Sdk::LastFetchStatus::Success);
    EXPECT_EQ(fetch(3600), Sdk::LastFetchStatus::Success);
    EXPECT_EQ(server.Count("/config.json"), 1);
    EXPECT_EQ(fetch(0), Sdk::LastFetchStatus::Success);
    EXPECT_EQ(server.Count("/config.json"), 2);
}

TEST_F(RemoteConfigTest, ValuesOfTheWrongTypeLeaveTheDefault) {
    const auto file = m_dir.path() / "remote.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the module reads it.
    std::ofstream(file) << R"({"Coins":"lots","IsCombo":"maybe","Title":""})";
    auto remote = Make();
    EXPECT_EQ(Load(*remote, "file:" + file.string()), 1);
    // "lots" is no number, so both number getters return what the caller passed. The empty Title
    // is likewise treated as no value.
    EXPECT_EQ(remote->GetInt("Coins", 5), 5);
    EXPECT_FLOAT_EQ(remote->GetFloat("Coins", 2.5f), 2.5f);
    EXPECT_TRUE(remote->GetBool("IsCombo", true));
    EXPECT_EQ(remote->GetString("Title", "default"), "default");
}

TEST_F(RemoteConfigTest, TestModeUsesTheConfiguredTestValues) {
    const auto file = m_dir.path() / "remote.json";
    std::ofstream(file) << R"({"Coins":"40","is_combo_android":"true"})";
    auto remote = Make(/*isTest=*/true);
    // The test value applies before any fetch. The file then offers 40 and true, which differ from
    // the test values 7 and false, so the checks after the load show that fetched values do not
    // replace them.
    EXPECT_EQ(remote->GetInt("Coins", 5), 7);
    EXPECT_EQ(Load(*remote, "file:" + file.string()), 1);
    EXPECT_EQ(remote->GetInt("Coins", 5), 7);
    EXPECT_FALSE(remote->GetBool("IsCombo", true));
    EXPECT_EQ(remote->GetString("Title", "t"), "t");  // no test value: the default
}

}  // namespace
