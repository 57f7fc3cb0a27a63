// IP location against a loopback server: the record read from a good answer, the
// region table, and failures that keep the previous info.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "flow/storage/json_service.h"
#include "services/user_location_ip.h"
#include "support/loopback_http_server.h"

using namespace Tavo;
using TestSupport::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

// Gives the location module the live component it is built with and does nothing itself.
struct Host : Engine::Behaviour {};

class UserLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        m_host = Engine::GameObject::Create("host")->AddComponent<Host>();
        m_location = std::make_unique<UserLocationIP>(*m_host, m_json);
        // Shorter than the 1000 ms delay of the "/slow" answer, so that request has to end as a
        // timeout.
        m_location->requestOptions.totalTimeoutMs = 400;
    }
    void TearDown() override {
        // Destroyed before the reset, while the host passed to it still exists.
        m_location.reset();
        Engine::Runtime::Reset();
    }
    // Steps frames until the callback has answered or five seconds of real time have passed. With
    // no answer the list stays empty, which differs from a single false, so a request that hangs
    // fails the comparison too.
    std::vector<bool> Request(const std::string& url) {
        m_location->SetRequestURL(url);
        std::vector<bool> answers;
        m_location->RequestInfo([&](bool ok) { answers.push_back(ok); });
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (answers.empty() && std::chrono::steady_clock::now() < end) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(1ms);
        }
        return answers;
    }
    JsonDotNetModule m_json;
    Host* m_host = nullptr;
    std::unique_ptr<UserLocationIP> m_location;
};

TEST_F(UserLocationTest, RegionTableFirstRegionWinsInAnyCase) {
    // Upper and lower case are mixed on purpose: "GB" and "de" both give gdpr. The last rows match
    // no region, among them an unknown code and a single letter.
    const std::pair<const char*, const char*> cases[] = {
        {"GB", "gdpr"},
        {"de", "gdpr"},
        {"am", "europe"},
        {"no", "europe"},
        {"na", "oceania"},
        {"gd", "north america"},
        {"BR", "south america"},
        {"ae", "middle east"},
        {"jp", "asia"},
        {"zz", ""},
        {"", ""},
        {"g", ""},
    };
    for (const auto& [code, region] : cases)
        EXPECT_EQ(m_location->RegionOf(code), region) << code;
}

TEST_F(UserLocationTest, AGoodAnswerIsKeptAndBadOnesLeaveItUntouched) {
    LoopbackHttpServer server;
    server.Set("/good",
               {200, R"({"ipAddress":"127.0.0.1","countryCode":"FR","countryName":"France"})", {}});
    // The bad answers fail at different points: "[1,2]" is valid JSON but no object, "<html>" does
    // not parse, and "/error" has a parsable body, so its status must fail it.
    server.Set("/array", {200, "[1,2]", {}});
    server.Set("/garbage", {200, "<html>", {}});
    server.Set("/empty", {200, "", {}});
    server.Set("/error", {500, "{}", {}});
    server.Set("/slow", {200, "{}", 1000ms});

    EXPECT_FALSE(m_location->IsHasInfo());
    // Tried before any good answer, to show that a failure does not create an info record.
    EXPECT_EQ(Request(server.BaseUrl() + "/garbage"), std::vector<bool>{false});
    EXPECT_FALSE(m_location->IsHasInfo());

    EXPECT_EQ(Request(server.BaseUrl() + "/good"), std::vector<bool>{true});
    EXPECT_TRUE(m_location->IsHasInfo());
    EXPECT_EQ(m_location->GetCountryCode(), "FR");
    // The answer holds no region; it is worked out from the country code FR.
    EXPECT_EQ(m_location->GetRegion(), "gdpr");
    EXPECT_TRUE(m_location->IsRegionGDPR());

    for (const char* path : {"/array", "/garbage", "/empty", "/error", "/slow"}) {
        EXPECT_EQ(Request(server.BaseUrl() + path), std::vector<bool>{false}) << path;
        // Checked after every path, so the message names the answer that damaged the kept record.
        EXPECT_EQ(m_location->GetCountryName(), "France") << path;
    }
    EXPECT_EQ(Request(TestSupport::RefusedBaseUrl() + "/good"), std::vector<bool>{false});
    EXPECT_EQ(Request(""), std::vector<bool>{false});  // the shipped, empty setting
    // The address from the good answer is still there after all seven later failures.
    EXPECT_EQ(m_location->GetAddressInfo(), "127.0.0.1");
}

}  // namespace
