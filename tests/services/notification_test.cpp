// Local reminders: the schedule rebuilt on pause and quit from the data asset (delays
// by time type, fixed or random messages, the panel's test reminder), nothing below
// the notification level, the controller's start and win rules, and the service
// stand-in keeping the schedule across runs and delivering what is due.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/product.h"
#include "devtools/cheat_code_entries.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "sdk/notification_service.h"
#include "services/notification_behaviour.h"
#include "services/notification_controller.h"
#include "support/temp_dir.h"

using namespace Tavo;
using namespace Tavo::Modules;
using Sdk::NotificationService;

namespace {

// Whole seconds since the system clock's epoch, the unit of fireTime in these tests. The fraction
// is cut off and the clock moves on between calls, so delays are compared with a margin rather
// than exactly.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Each test gets its own data directory, a reset engine and a log capture. Start builds the scene,
// and the tests then drive the behaviour's pause and quit handlers by hand and read the result
// back from the static NotificationService.
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        App::ApplyProduct();  // the title of every reminder
        Engine::Application::SetPersistentDataPath(m_dir.str());
        m_listener = Engine::Debug::AddListener(
            [this](Engine::LogType, const std::string& m) { m_logs.push_back(m); });
        m_data = std::make_shared<NotificationData>();
        m_data->listMgs = {"pool one", "pool two"};
        // The two entries cover both message rules: the empty text makes the first draw from
        // listMgs, while the second keeps its own. Their delays are 2 hours and 1 day.
        m_data->listInfo = {{"", 2, NotificationTimeType::Hour},
                            {"fixed", 1, NotificationTimeType::Day}};
    }
    // The listener captures this, so it has to go before the fixture is destroyed.
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(true);
    }
    // A scene with the controller and the behaviour, for a player at `level`.
    NotificationBehaviour* Start(int level) {
        // The level must be in place before the scene loads, because start-up already decides on
        // it: Start(4) leaves the behaviour initialised, Start(3) does not.
        Pool::Get<PlayerSecret>()->level = level;
        // The builder captures this local copy by value, so the registered scene holds its own
        // share of the data and needs no pointer to the fixture.
        auto data = m_data;
        Engine::SceneManager::RegisterScene("Notify", [data] {
            auto* root = Engine::GameObject::Create("EventController");
            root->AddComponent<EventController>();
            auto* behaviour = Engine::GameObject::Create("NotificationBehaviour")
                                  ->AddComponent<NotificationBehaviour>();
            behaviour->SetData(data);
            Engine::GameObject::Create("NotificationController", root->transform())
                ->AddComponent<NotificationController>()
                ->notificationBehaviour = behaviour;
        });
        Engine::SceneManager::LoadSceneImmediate("Notify");
        // One frame runs before the behaviour is handed out, so callers see the state after
        // start-up. It is then looked up again, since the builder's pointer is local to the
        // lambda.
        Engine::Runtime::Step();
        return Engine::FindObjectOfType<NotificationBehaviour>();
    }
    // Plants a reminder that the behaviour did not make, so a test can tell whether anything was
    // cancelled. The channel comes first because Schedule refuses an unknown one, and 999 seconds
    // keeps the reminder from falling due during the test.
    void ScheduleStray() {
        NotificationService::RegisterChannel({"notification_channel", "x", 4, ""});
        NotificationService::Schedule(
            {"notification_channel", "t", "stray", "", "", NowSeconds() + 999});
    }

    TestSupport::TempDir m_dir;
    std::shared_ptr<NotificationData> m_data;
    std::vector<std::string> m_logs;
    int m_listener = 0;
};

TEST_F(NotificationTest, PauseSchedulesEveryEntryFromThatMomentAndReplacesTheLastSchedule) {
    NotificationBehaviour* behaviour = Start(4);
    ASSERT_TRUE(behaviour->IsInit());
    ASSERT_EQ(NotificationService::Channels().size(), 1u);
    EXPECT_EQ(NotificationService::Channels()[0].name, "Wobble Drop Notification Channel");
    EXPECT_EQ(NotificationService::Channels()[0].importance, 4);

    behaviour->OnApplicationPause(true);
    auto first = NotificationService::Scheduled();
    ASSERT_EQ(first.size(), 2u);
    // Taken after the pause, so a difference can come out slightly short: if the second has just
    // turned, the first entry gives 7199 instead of 7200, well within the margin of 5.
    const std::int64_t now = NowSeconds();
    EXPECT_NEAR(static_cast<double>(first[0].fireTime - now), 2 * 3600, 5);
    EXPECT_NEAR(static_cast<double>(first[1].fireTime - now), 24 * 3600, 5);
    // The draw from the pool is random, so either message is right.
    EXPECT_TRUE(first[0].text == "pool one" || first[0].text == "pool two") << first[0].text;
    EXPECT_EQ(first[1].text, "fixed");
    for (const auto& n : first) {
        EXPECT_EQ(n.title, "Wobble Drop");
        EXPECT_EQ(n.channel, "notification_channel");
        EXPECT_EQ(n.smallIcon, "small_icon");
        EXPECT_EQ(n.largeIcon, "large_icon");
    }
    behaviour->OnApplicationPause(false);  // resuming changes nothing
    // Quitting rebuilds the schedule as pausing does. Two entries afterwards, not four, show that
    // the earlier ones were cancelled first.
    behaviour->OnApplicationQuit();
    EXPECT_EQ(NotificationService::Scheduled().size(), 2u);  // replaced, not added

    // The panel's test reminder comes on top, the given seconds after each pause.
    CheatCodeParam* test = CheatCodeEntries::Shared().GetCheatCodeParam("Send Test Notification");
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->inputParams.size(), 1u);
    EXPECT_EQ(test->inputParams[0].label, "Second");
    // The reminder is looked for only after the next pause. The count is then 3, the two data
    // entries plus this one, and it is expected at index 0, ahead of the entries due after 7200
    // and 86400 seconds.
    test->action(*test);  // the default 10
    behaviour->OnApplicationPause(true);
    auto withTest = NotificationService::Scheduled();
    ASSERT_EQ(withTest.size(), 3u);
    EXPECT_NEAR(static_cast<double>(withTest[0].fireTime - NowSeconds()), 10, 5);
}

// The stray is planted before Start, so a cancel at start-up, on pause or on quit would remove it,
// and a rebuilt schedule would add to it. One surviving entry rules out both.
TEST_F(NotificationTest, BelowTheLevelNothingIsScheduledOrCancelled) {
    ScheduleStray();
    NotificationBehaviour* behaviour = Start(3);
    EXPECT_FALSE(behaviour->IsInit());
    behaviour->OnApplicationPause(true);
    behaviour->OnApplicationQuit();
    auto kept = NotificationService::Scheduled();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, "stray");
}

// The win rule is stricter than the start rule: level 4 is enough at start-up, but a win with the
// level at 4 changes nothing and only the one at 5 initialises the behaviour. The level is set
// before each event because the handler decides on its value at that moment.
TEST_F(NotificationTest, AWinToLevelFiveSwitchesRemindersOn) {
    NotificationBehaviour* behaviour = Start(3);
    Pool::Get<PlayerSecret>()->level = 4;
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    EXPECT_FALSE(behaviour->IsInit());
    Pool::Get<PlayerSecret>()->level = 5;
    EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    EXPECT_TRUE(behaviour->IsInit());
    behaviour->OnApplicationQuit();
    EXPECT_EQ(NotificationService::Scheduled().size(), 2u);
}

TEST_F(NotificationTest, StartUpCancelsTheLastRunsScheduleAndDeliversWhatIsDue) {
    NotificationService::RegisterChannel({"notification_channel", "x", 4, ""});
    NotificationService::Schedule({"notification_channel", "t", "due", "", "", NowSeconds() - 5});
    NotificationService::Schedule(
        {"notification_channel", "t", "later", "", "", NowSeconds() + 99});
    // The schedule is stored: a later process finds it.
    Engine::PlayerPrefs::Close();
    Engine::Runtime::Reset();
    // The path is set again after the reset, to the same directory, so that the new run opens the
    // stored schedule.
    Engine::Application::SetPersistentDataPath(m_dir.str());
    // The overdue entry is still listed: reading the schedule does not deliver it.
    ASSERT_EQ(NotificationService::Scheduled().size(), 2u);

    Start(4);
    // The list empties in two ways: "due" is delivered and "later" is cancelled. The delivered
    // count of 1 tells them apart, as it would be 2 had both been delivered.
    EXPECT_TRUE(NotificationService::Scheduled().empty());
    EXPECT_EQ(NotificationService::DeliveredCount(), 1);
    EXPECT_EQ(std::count(m_logs.begin(), m_logs.end(), "Notification due: t: due"), 1);
}

TEST_F(NotificationTest, TheServiceDeliversDueRemindersOnceAndRefusesUnknownChannels) {
    EXPECT_FALSE(NotificationService::Schedule({"nope", "t", "x", "", "", NowSeconds()}));
    NotificationService::RegisterChannel({"notification_channel", "x", 4, ""});
    NotificationService::Schedule({"notification_channel", "t", "b", "", "", NowSeconds() + 60});
    NotificationService::Schedule({"notification_channel", "t", "a", "", "", NowSeconds() + 30});
    // The moment passed in lies between the two: 45 is past the 30 seconds of "a" but short of the
    // 60 of "b". The later one was added first, so delivery goes by time and not by order of
    // adding.
    NotificationService::DeliverDue(std::chrono::system_clock::now() + std::chrono::seconds(45));
    EXPECT_EQ(NotificationService::DeliveredCount(), 1);
    ASSERT_EQ(NotificationService::Scheduled().size(), 1u);
    EXPECT_EQ(NotificationService::Scheduled()[0].text, "b");
    // The same call again finds "a" gone and "b" still ahead, so the count stays at 1.
    NotificationService::DeliverDue(std::chrono::system_clock::now() + std::chrono::seconds(45));
    EXPECT_EQ(NotificationService::DeliveredCount(), 1);
    // A damaged stored schedule is dropped, not fatal.
    Engine::PlayerPrefs::SetString(NotificationService::kScheduleKey, "{not json");
    // "b" was still scheduled before the text was overwritten, so an empty list also shows that
    // Scheduled reads the stored text and not a copy in memory.
    EXPECT_TRUE(NotificationService::Scheduled().empty());
}

TEST(NotificationDataTest, DelaysFollowTheTimeType) {
    NotificationData data;
    // The last entry's type, 9, stands for a value outside the named ones; it counts as days, so 1
    // gives 86400 seconds.
    data.listInfo = {{"", 7, NotificationTimeType::Second},
                     {"", 2, NotificationTimeType::Hour},
                     {"", 3, NotificationTimeType::Day},
                     {"", 1, static_cast<NotificationTimeType>(9)}};
    EXPECT_EQ(data.GetTimeSpan(0).count(), 7);
    EXPECT_EQ(data.GetTimeSpan(1).count(), 7200);
    EXPECT_EQ(data.GetTimeSpan(2).count(), 3 * 86400);
    EXPECT_EQ(data.GetTimeSpan(3).count(), 86400);
    EXPECT_EQ(data.GetMessage(0), "");  // no pool, no message
}

}  // namespace
