// The server-time module against a real server on 127.0.0.1: the three policies,
// the refresh interval, hostile answers (each a failure, logged once per attempt),
// and the countdown formatter.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "flow/storage/json_service.h"
#include "services/time_module.h"
#include "services/time_server_module.h"
#include "support/loopback_http_server.h"

using namespace Tavo;
using TestSupport::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

// An empty component: the module is built with a live Behaviour, and this one adds nothing of its
// own to the frames.
struct Host : Engine::Behaviour {};

// Held as a string because it is used both as the path the server answers and as the end of the
// URL given to the module.
const std::string kPath(TimeServerModule::REQUEST_URL);

class TimeServerTest : public ::testing::Test {
protected:
    // The runtime is reset before the host is created, so the host belongs to the fresh runtime.
    // The module comes last since it is given both the host and m_json.
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        m_listener = Engine::Debug::AddListener(
            [this](Engine::LogType, const std::string& m) { m_logs.push_back(m); });
        m_host = Engine::GameObject::Create("host")->AddComponent<Host>();
        m_module = std::make_unique<TimeServerModule>(*m_host, m_json);
        m_module->requestOptions.connectTimeoutMs = 1000;
        // Chosen between two delays used below: the 200 ms answer must still arrive, while the
        // 1000 ms one must run into this limit.
        m_module->requestOptions.totalTimeoutMs = 400;
    }
    void TearDown() override {
        // The module goes before the runtime is reset, while the host it was given still exists.
        m_module.reset();
        Engine::Debug::RemoveListener(m_listener);
        Engine::Runtime::Reset();
    }
    // Steps frames (a little wall-clock time apart) until `done` or the deadline.
    static bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    // rfind with position 0 can match only at the start of the line, so text further inside does
    // not count.
    int LogsStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& m : m_logs)
            n += m.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // One request; the answers its callback gave.
    std::vector<bool> RequestOnce() {
        std::vector<bool> answers;
        m_module->RequestTimeNow([&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(Pump([&] { return !m_module->IsRequesting(); }));
        // A few more frames, so that a second answer to the same request would still land in the
        // list.
        Engine::Runtime::RunFrames(3);
        return answers;
    }

    JsonDotNetModule m_json;
    Host* m_host = nullptr;
    std::unique_ptr<TimeServerModule> m_module;
    std::vector<std::string> m_logs;
    int m_listener = 0;
};

TEST_F(TimeServerTest, OfflinePolicyAnswersAtOnceWithoutAskingOrHoldingATime) {
    LoopbackHttpServer server;
    // The server would give a good answer, so the checks below can fail if the module asks it
    // after all. No policy is set in this test; the module's default is what is tried.
    server.Set(kPath, {200, "1767225600", {}});
    m_module->SetServerURL(server.BaseUrl() + kPath);
    EXPECT_EQ(LogsStartingWith("Set server url: " + server.BaseUrl()), 1);
    std::vector<bool> answers;
    m_module->RequestTimeNow([&](bool ok) { answers.push_back(ok); });
    // Checked before any frame runs: the callback has to be called inside RequestTimeNow.
    EXPECT_EQ(answers, std::vector<bool>{true});
    Engine::Runtime::RunFrames(5);
    EXPECT_FALSE(m_module->IsHaveTimeNow());
    EXPECT_EQ(server.Count(kPath), 0);
}

TEST_F(TimeServerTest, AGoodAnswerIsHeldAsUniversalAndLocalTime) {
    LoopbackHttpServer server;
    // The line break at the end belongs to the test: the number must be read in spite of it.
    server.Set(kPath, {200, "1767225600\n", {}});  // 2026-01-01 00:00:00 UTC
    m_module->SetServerURL(server.BaseUrl() + kPath);
    for (auto policy : {TimeCheckType::AllOnline, TimeCheckType::Mix}) {
        m_module->SetCheckType(policy);
        EXPECT_EQ(RequestOnce(), std::vector<bool>{true});
        ASSERT_TRUE(m_module->IsHaveTimeNow());
        EXPECT_EQ(m_module->GetTimeNow().Ticks(), DateTime(2026, 1, 1).Ticks());
        // Compared with the module's own conversion and not with a fixed date, so the test holds
        // in any time zone.
        EXPECT_EQ(m_module->GetTimeNowToLocal().Ticks(),
                  TimeServerModule::LocalFromUnixSeconds(1767225600).Ticks());
    }
    // The second pass could find the time held since the first, so the count proves that both
    // policies really asked.
    EXPECT_EQ(server.Count(kPath), 2);
}

TEST_F(TimeServerTest, HostileAnswersFailOnlineAndFallBackToTheDeviceClockInMix) {
    // With refused set, the module is pointed at an address that refuses connections and the
    // answer is unused; logPrefix is the start of the line expected once per attempt.
    struct Case {
        const char* name;
        LoopbackHttpServer::Answer answer;
        bool refused;
        const char* logPrefix;
    };
    // Digits only, so the characters give no reason to reject the body and its length has to.
    const std::string huge(300'000, '7');
    // Each row is wrong in one way. The 500 answer carries a valid time, so the status alone must
    // fail it; "1" and "99999999999" parse as numbers and must be caught by the range check.
    const std::vector<Case> cases = {
        {"refused", {}, true, "Error get time server: "},
        {"status 500", {500, "1767225600", {}}, false, "Error get time server: "},
        {"slow", {200, "1767225600", 1000ms}, false, "Error get time server: "},
        {"huge body", {200, huge, {}}, false, "Error get time server: "},
        {"empty", {200, "", {}}, false, "error to long"},
        {"letters", {200, "abc", {}}, false, "error to long"},
        {"fraction", {200, "1767225600.5", {}}, false, "error to long"},
        {"json", {200, "{\"unixtime\":1767225600}", {}}, false, "error to long"},
        {"overflow", {200, "99999999999999999999999", {}}, false, "error to long"},
        {"far past", {200, "1", {}}, false, "Time server answer out of range: "},
        {"far future", {200, "99999999999", {}}, false, "Time server answer out of range: "},
    };
    for (const auto& c : cases) {
        for (auto policy : {TimeCheckType::AllOnline, TimeCheckType::Mix}) {
            SCOPED_TRACE(std::string(c.name) + (policy == TimeCheckType::Mix ? " mix" : " online"));
            LoopbackHttpServer server;
            server.Set(kPath, c.answer);
            m_module->SetServerURL((c.refused ? TestSupport::RefusedBaseUrl() : server.BaseUrl()) +
                                   kPath);
            m_module->SetCheckType(policy);
            // Cleared after SetServerURL, which logs a line itself, so the counts below cover the
            // request alone.
            m_logs.clear();
            // The policies differ in the answer and not in the state: Mix reports true and
            // AllOnline false, yet neither holds a server time.
            EXPECT_EQ(RequestOnce(), std::vector<bool>{policy == TimeCheckType::Mix});
            EXPECT_FALSE(m_module->IsHaveTimeNow());
            EXPECT_EQ(LogsStartingWith(c.logPrefix), 1);
            EXPECT_EQ(LogsStartingWith("time run:"), 1);
            // Without a server time the device clock stands in.
            const auto device = TimeServerModule::DeviceUtcNow().Ticks();
            // The two clock readings are taken at different moments, so they are compared with a
            // tolerance.
            EXPECT_LE(std::abs(m_module->GetTimeNow().Ticks() - device), 50'000'000);
        }
    }
}

TEST_F(TimeServerTest, ASecondRequestWhileOneRunsIsIgnored) {
    LoopbackHttpServer server;
    // The delay keeps the first request running when the second is made.
    server.Set(kPath, {200, "1767225600", 200ms});
    m_module->SetServerURL(server.BaseUrl() + kPath);
    m_module->SetCheckType(TimeCheckType::AllOnline);
    int first = 0, second = 0;
    m_module->RequestTimeNow([&](bool) { ++first; });
    m_module->RequestTimeNow([&](bool) { ++second; });
    EXPECT_TRUE(Pump([&] { return first > 0; }));
    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(first, 1);
    // The second callback is dropped without being called, not even with false, so a caller cannot
    // count on an answer while another request runs.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(server.Count(kPath), 1);
}

TEST_F(TimeServerTest, RefreshLoopAsksOncePerIntervalOfRealTime) {
    Engine::Runtime::Configure({.headless = true, .frameTime = 1.0 / 60.0});
    LoopbackHttpServer server;
    server.Set(kPath, {200, "1767225600", {}});
    m_module->SetServerURL(server.BaseUrl() + kPath);
    m_module->SetCheckType(TimeCheckType::Mix);
    int answers = 0;
    m_module->RequestTimeAuto(1.0f, [&](bool ok) { answers += ok ? 1 : 0; });
    EXPECT_EQ(server.Count(kPath), 0);  // from the next frame on
    // 3.5 seconds of frames; between two frames a running request is given the
    // wall-clock time to come back, so frames alone measure the interval.
    for (int frame = 0; frame < 210; ++frame) {
        Engine::Runtime::Step();
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (Engine::WebRequest::RunningCount() > 0 && std::chrono::steady_clock::now() < end) {
            // Polls without stepping, so game time stands still while the answer travels; a step
            // here would shorten the interval being measured. The two second limit keeps a stuck
            // request from hanging the test.
            Engine::WebRequest::Poll();
            std::this_thread::sleep_for(1ms);
        }
    }
    EXPECT_EQ(server.Count(kPath), 4);
    EXPECT_EQ(answers, 4);
}

TEST_F(TimeServerTest, OfflineRefreshAnswersEveryIntervalWithoutANetwork) {
    // Half-second frames cover two minutes in few steps: frame 1 ends at 0.5 s, frame 121 at 60.5
    // s and frame 241 at 120.5 s, so the last frame is needed for the third answer.
    Engine::Runtime::Configure({.headless = true, .frameTime = 0.5});
    int answers = 0;
    m_module->RequestTimeAuto(60.0f, [&](bool ok) { answers += ok ? 1 : 0; });
    Engine::Runtime::RunFrames(241);  // 120 seconds
    EXPECT_EQ(answers, 3);            // at 0.5 s, 60.5 s and 120.5 s
    EXPECT_FALSE(m_module->IsHaveTimeNow());
}

TEST(TimeModuleTest, CountdownTexts) {
    // text is the short form, which leaves out leading units that are zero; min3 always shows
    // hours, minutes and seconds.
    struct Case {
        int seconds;
        bool space;
        const char* text;
        const char* min3;
    };
    // 93784 seconds are 86400 (1 day) + 7200 (2 hours) + 180 (3 minutes) + 4, hence 01:02:03:04.
    // For 125 the short form is 02:05, and the longer one puts 00 hours in front.
    const Case cases[] = {
        {93784, false, "01:02:03:04", "01:02:03:04"},
        {93784, true, "01 : 02 : 03 : 04", "01 : 02 : 03 : 04"},
        {3725, false, "01:02:05", "01:02:05"},
        {125, false, "02:05", "00:02:05"},
        {7, false, "07", "00:00:07"},
        {0, true, "00", "00 : 00 : 00"},
    };
    for (const auto& c : cases) {
        TimeModule t;
        t.SetTotalSeconds(c.seconds);
        EXPECT_EQ(t.GetTimeString(c.space), c.text) << c.seconds;
        EXPECT_EQ(t.GetTimeStringMin3(c.space), c.min3) << c.seconds;
    }
    TimeModule t;
    t.SetTotalSeconds(93784);
    // The hours left after whole days are taken out: 2, not the 26 hours of the total.
    EXPECT_EQ(t.GetHours(), 2);
    EXPECT_EQ(t.GetMinutes(), 3);
    EXPECT_EQ(t.GetSeconds(), 4);
}

}  // namespace
