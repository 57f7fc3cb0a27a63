// The online allow-list of test devices against a sheet served on 127.0.0.1:
// identifiers are pulled out of the CSV, the sheet is fetched once per run, and
// the list is cached in the preference store for later runs.
#include "devtools/idfa_online_for_cheat_code.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/application.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

using Tavo::Modules::IdfaOnlineForCheatCode;

// The checker keeps its sheet address and its services in statics, so the fixture sets them before
// each test and clears them after. The local server counts requests, which is how the tests prove
// that a sheet was fetched once.
class IdfaOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Engine::Application::SetPersistentDataPath(m_dir.str());
        m_runner = Engine::GameObject::Create("runner")->AddComponent<Engine::Behaviour>();
        IdfaOnlineForCheatCode::Services = m_runner;
        // One quoted id, one plain id and one text that is not shaped like an id, which must not
        // reach the stored list.
        m_server.Set("/sheet.csv", {200,
                                    "name,idfa\n"
                                    "QA phone,\"6D92078A-8246-4BA4-AE5B-76104861E7DC\"\n"
                                    "tablet,aaaa-bbbb-cccc-dddd-eeee\n"
                                    "broken,not-an-id\n"});
        IdfaOnlineForCheatCode::GOOGLE_SHEET_IDFA = m_server.BaseUrl() + "/sheet.csv";
    }
    void TearDown() override {
        // Cleared before the reset, so the static does not go on pointing at a component of the
        // runtime being torn down.
        IdfaOnlineForCheatCode::Services = nullptr;
        IdfaOnlineForCheatCode::GOOGLE_SHEET_IDFA.clear();
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath("");
    }
    // The answer of one check, waiting for the download.
    std::optional<bool> Check(const std::string& id) {
        // Stays empty when the callback was not called, which callers tell apart from an answer of
        // false.
        std::optional<bool> answer;
        IdfaOnlineForCheatCode::CheckContainInOnlineIDFA(id, [&](bool ok) { answer = ok; });
        // The server answers in real time; headless frames take none.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Ends on an answer, on the fetch being marked done, or after ten seconds. The second exit
        // matters when the sheet is unreachable or holds no ids, since no answer comes then.
        while (!answer && !IdfaOnlineForCheatCode::isFetchOnlineSheet &&
               std::chrono::steady_clock::now() < until) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The done mark may come before the answer; two more frames let a late callback arrive.
        Engine::Runtime::RunFrames(2);
        return answer;
    }
    TestSupport::TempDir m_dir;
    TestSupport::LoopbackHttpServer m_server;
    Engine::Behaviour* m_runner = nullptr;
};

TEST(IdfaExtract, FindsIdentifierShapedTextsInOrder) {
    // Five parts joined by dashes are needed, so a-b-c-d is passed over. Letters beyond the
    // hexadecimal digits, and an underscore, are accepted.
    EXPECT_EQ(IdfaOnlineForCheatCode::ExtractIdfa("x,\"A1-B2-C3-D4-E5\",a-b-c-d\nq-w-e-r-t_y"),
              (std::vector<std::string>{"A1-B2-C3-D4-E5", "q-w-e-r-t_y"}));
    EXPECT_TRUE(IdfaOnlineForCheatCode::ExtractIdfa("no ids, here").empty());
}

TEST_F(IdfaOnlineTest, TheSheetIsFetchedOncePerRunAndCachedForLaterRuns) {
    EXPECT_EQ(Check("6D92078A-8246-4BA4-AE5B-76104861E7DC"), true);
    EXPECT_EQ(Check("ffff-ffff-ffff-ffff-ffff"), false);
    EXPECT_EQ(Check("aaaa-bbbb-cccc-dddd-eeee"), true);
    EXPECT_EQ(m_server.Count("/sheet.csv"), 1);
    const std::string stored =
        Engine::PlayerPrefs::GetString(IdfaOnlineForCheatCode::LOCAL_IDFA_KEY, "");
    EXPECT_EQ(stored, R"(["6D92078A-8246-4BA4-AE5B-76104861E7DC","aaaa-bbbb-cccc-dddd-eeee"])");

    // A later run knows the listed device from the store, before any download.
    IdfaOnlineForCheatCode::ResetForRun();
    std::optional<bool> answer;
    IdfaOnlineForCheatCode::CheckContainInOnlineIDFA("aaaa-bbbb-cccc-dddd-eeee",
                                                     [&](bool ok) { answer = ok; });
    // No frame has run since the question, so the answer can only come from the stored list.
    EXPECT_EQ(answer, true) << "answered at once";
    EXPECT_EQ(m_server.Count("/sheet.csv"), 1);
}

TEST_F(IdfaOnlineTest, AnUnreachableOrEmptySheetGivesNoAnswerAndStoresNothing) {
    IdfaOnlineForCheatCode::GOOGLE_SHEET_IDFA = TestSupport::RefusedBaseUrl() + "/sheet.csv";
    EXPECT_EQ(Check("aaaa-bbbb-cccc-dddd-eeee"), std::nullopt);
    // A failed fetch is marked done as well, which keeps Check from waiting out its ten seconds.
    EXPECT_TRUE(IdfaOnlineForCheatCode::isFetchOnlineSheet);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(IdfaOnlineForCheatCode::LOCAL_IDFA_KEY));

    IdfaOnlineForCheatCode::ResetForRun();
    // Reachable, but with a header and no ids: one request is made and, as with a failed fetch, no
    // answer is given.
    m_server.Set("/empty.csv", {200, "name,idfa\n"});
    IdfaOnlineForCheatCode::GOOGLE_SHEET_IDFA = m_server.BaseUrl() + "/empty.csv";
    EXPECT_EQ(Check("aaaa-bbbb-cccc-dddd-eeee"), std::nullopt);
    EXPECT_EQ(m_server.Count("/empty.csv"), 1);
}

}  // namespace
