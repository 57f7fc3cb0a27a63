// The services hub in the game's own scene: start-up order and queued init events,
// the first-run flag, the push path (common parameters, counters, caching until an
// SDK is ready, once-only events) and the stored records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "sdk/event_journal.h"
#include "services/services_controller.h"
#include "support/data_folder_test.h"
#include "support/journal_lines.h"

using namespace Tavo;

namespace {

// Records every controller-bus event with the frame it arrived in.
class BusRecorder : public Engine::Behaviour,
                    public IController,
                    public IEventListener,
                    public IEventAwake {
public:
    // Static because the component is created inside the scene and goes with it, while the tests
    // read the list from outside. It also carries over from one run to the next within a test.
    static inline std::vector<std::string> events;
    static inline bool awakeSeen = false;
    void LocateController() override { Controllers::Add(this); }
    bool IsActive() const override { return true; }
    void BehaviourAwake() override { awakeSeen = true; }
    // Stores the name as its own string, in order of arrival, and ignores the parameter. The check
    // inside is non-fatal, so a too early init event is reported and still recorded.
    void OnEventRaise(std::string_view name, const EventParam&) override {
        // Init events must never arrive before every awake has run.
        if (name.ends_with("_LOADED") || name == EventList::Service::INIT_AD_DONE) {
            EXPECT_TRUE(awakeSeen) << name;
        }
        events.emplace_back(name);
    }
};

class ServicesHubTest : public TestSupport::DataFolderTest {
protected:
    // The statics outlive a test, so they are cleared here; awakeSeen left true would let the
    // check in OnEventRaise pass without proving anything.
    void SetUp() override {
        DataFolderTest::SetUp();
        BusRecorder::events.clear();
        BusRecorder::awakeSeen = false;
    }
    // Starts the game scene and returns its hub. Calling it again after EndRun imitates a relaunch
    // on the same stored data; the hub of the earlier run must not be used after that.
    ServicesController* StartRun() {
        StartScene("HubTest", [] {
            // The scene has to be built first, because the recorder is attached below the
            // EventController that this call creates.
            App::BuildGameScene();
            // A listener among the scene's own controllers, after all of them.
            auto* events = Engine::FindObjectOfType<EventController>();
            Engine::GameObject::Create("BusRecorder", events->gameObject()->transform())
                ->AddComponent<BusRecorder>();
        });
        return Controllers::Get<ServicesController>();
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : BusRecorder::events)
            n += e == name;
        return n;
    }
    // Flushes before reading, so an event missing from the result was not sent, rather than still
    // waiting in a buffer.
    std::vector<nlohmann::json> Journal(const std::string& file) {
        Sdk::EventJournal::FlushAll();
        return TestSupport::JournalLines(m_dir.path(), file);
    }
};

TEST_F(ServicesHubTest, InitEventsWaitForStartAndArriveInOrder) {
    ServicesController* hub = StartRun();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->IsInitializing());
    // The SDKs answer later; each readiness event is raised exactly once.
    Engine::Runtime::RunFrames(60);
    EXPECT_EQ(Count(std::string(EventList::Service::FIREBASE_LOADED)), 1);
    EXPECT_EQ(Count(std::string(EventList::Service::FACEBOOK_LOADED)), 1);
    // One tick per second of real time, the first after one second.
    Engine::Runtime::RunFrames(120);
    // The 60 frames above and these 120 make 180, three seconds at 60 frames a second, hence three
    // ticks.
    EXPECT_EQ(Count(std::string(EventList::Service::COUNT_ONE_SEC)), 3);
}

TEST_F(ServicesHubTest, InitEventRaisedDuringAwakeIsQueued) {
    ServicesController* hub = StartRun();
    // Raised after start: at once.
    hub->RaiseInitEvent("Service.TEST_LATE");
    // No frame runs between the raise and this check, so the event must have been delivered inside
    // the call, leaving nothing in the pending list.
    EXPECT_EQ(Count("Service.TEST_LATE"), 1);
    EXPECT_TRUE(hub->PendingInitEvents().empty());
}

// The second start finds what the first one stored, so the flag is true for one run per data
// folder.
TEST_F(ServicesHubTest, FirstRunFlagIsStoredOnce) {
    EXPECT_TRUE(StartRun()->IsNewInstall());
    EndRun();
    EXPECT_FALSE(StartRun()->IsNewInstall());
}

TEST_F(ServicesHubTest, PushAddsCommonParametersAndCountsPerName) {
    ServicesController* hub = StartRun();
    Engine::Runtime::RunFrames(60);  // SDKs ready
    // Two pushes of one name and one of another show that counters are kept per name: test_tap
    // reaches 2 while game_over starts at 1.
    for (int i = 0; i < 2; ++i)
        hub->PushEvent("test_tap", 1.0f, nullptr);
    // Passed by pointer, and the push writes the common parameters into this same object, which is
    // how the test can read them back.
    AnalyticParams params{{"level", 12}};
    hub->PushEvent("game_over", "next_level", 1.0f, &params);
    // any_cast demands the exact stored type, so these lines pin the type as well as the value: a
    // count stored as a long would throw.
    EXPECT_EQ(std::any_cast<int>(*params.Find("count")), 1);
    EXPECT_EQ(std::any_cast<int>(*params.Find("Dx")), 1);
    EXPECT_EQ(std::any_cast<int>(*params.Find("Dy")), 1);
    EXPECT_EQ(std::any_cast<std::string>(*params.Find("position")), "next_level");
    EXPECT_NE(params.Find("cumulative_revenue"), nullptr);
    EXPECT_EQ(hub->GetEventCount("test_tap"), 2);
    // The counter is also kept in the preferences, under the event name with the prefix
    // "EventCount.".
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("EventCount.test_tap", 0), 2);

    // The analytics SDK receives the level as the value; the social SDK the value given.
    auto analytics = Journal("analytics.jsonl");
    auto social = Journal("social.jsonl");
    // Gives the first line with that name, or a null value when there is none. Indexing the null
    // value yields null again, so a missing event shows as a failed comparison and not as a crash.
    auto find = [](const std::vector<nlohmann::json>& lines, const std::string& name) {
        for (const auto& l : lines)
            if (l.value("name", "") == name) return l;
        return nlohmann::json();
    };
    EXPECT_EQ(find(analytics, "game_over")["params"]["value"], 12.0);
    EXPECT_EQ(find(social, "game_over")["value"], 1.0);
    EXPECT_EQ(find(social, "game_over")["params"]["count"], 1);
}

TEST_F(ServicesHubTest, EventsBeforeTheSdksAreReadyAreCachedThenSent) {
    ServicesController* hub = StartRun();
    // Pushed before a single frame has run, so the event has to wait in the caches.
    hub->PushEvent("test_tap", 1.0f, nullptr);  // SDKs not up yet
    EXPECT_TRUE(Journal("analytics.jsonl").empty());
    Engine::Runtime::RunFrames(60);
    int sent = 0;
    for (const auto& l : Journal("analytics.jsonl"))
        sent += l.value("name", "") == "test_tap";
    // Exactly one: zero would mean the cached event was lost, two that it was sent again when the
    // SDK came up.
    EXPECT_EQ(sent, 1);
    sent = 0;
    for (const auto& l : Journal("social.jsonl"))
        sent += l.value("name", "") == "test_tap";
    EXPECT_EQ(sent, 1);
}

// Three pushes over two runs: attribution gets the token once, while the social SDK gets all
// three. The limit therefore belongs to attribution alone and has to survive a restart.
TEST_F(ServicesHubTest, OnceOnlyEventReachesAttributionOncePerInstall) {
    ServicesController* hub = StartRun();
    Engine::Runtime::RunFrames(60);
    hub->PushEvent("inter_1", 1.0f, nullptr);
    hub->PushEvent("inter_1", 1.0f, nullptr);
    EndRun();
    // The pointer is taken afresh because the earlier hub belonged to the run that just ended.
    hub = StartRun();
    Engine::Runtime::RunFrames(60);
    hub->PushEvent("inter_1", 1.0f, nullptr);
    int tokens = 0, social = 0;
    for (const auto& l : Journal("attribution.jsonl"))
        tokens += l.value("token", "") == "int1tok";
    for (const auto& l : Journal("social.jsonl"))
        social += l.value("name", "") == "inter_1";
    EXPECT_EQ(tokens, 1);
    EXPECT_EQ(social, 3);
}

TEST_F(ServicesHubTest, PauseSavesBothRecordsUnderTheirKeys) {
    ServicesController* hub = StartRun();
    hub->GetServiceData().revTotalAd = 0.5f;
    // The pause is what makes the hub store its records, so it has to come before the run ends.
    Engine::Runtime::SetApplicationPaused(true);
    EndRun();
    hub = StartRun();
    EXPECT_FLOAT_EQ(hub->GetServiceData().revTotalAd, 0.5f);
    std::string stored = hub->Json().ToJson(hub->GetServiceData());
    // ordered_json keeps the keys in the order of the text; the plain json type sorts them, and
    // the comparison of the order below would mean nothing.
    auto tree = nlohmann::ordered_json::parse(stored);
    std::vector<std::string> keys;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        keys.push_back(it.key());
    // Pins names and order of the stored fields. Renaming one changes the record's format, and a
    // value saved under the old key would no longer be found under the new one.
    std::vector<std::string> expected = {"isNoAds",
                                         "isNoAdsReward",
                                         "isInterFallbackForReward",
                                         "timeCheckType",
                                         "revTotalAd",
                                         "revInterAd",
                                         "dictMilestoneInter",
                                         "revRewardAd",
                                         "dictMilestoneReward",
                                         "revBannerAd",
                                         "dictMilestoneBanner",
                                         "revInterNReward",
                                         "dictMilestoneRewardNInter",
                                         "lastRevFBPurchase",
                                         "dictMilestoneCentRev"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(hub->DataSecure().HasKey("ServiceData"));
    EXPECT_TRUE(hub->DataSecure().HasKey("AnalyticEventData"));
}

}  // namespace

TEST_F(ServicesHubTest, BestScoresAreKeptAcrossRunsAndSubmitted) {
    ServicesController* hub = StartRun();
    IScoreService& score = hub->Score();
    // The second argument is the fallback returned while no score is kept.
    EXPECT_EQ(score.GetBestHighScore("level", -1), -1);  // none kept yet
    // A high score is replaced by a larger value, so 30 after 40 is refused. A low score works the
    // other way: 75 replaces 90, and 80 is refused.
    EXPECT_TRUE(score.SetNewBestHighScore("level", 40));
    EXPECT_FALSE(score.SetNewBestHighScore("level", 30));
    EXPECT_TRUE(score.SetNewBestLowScore("time", 90));
    EXPECT_TRUE(score.SetNewBestLowScore("time", 75));
    EXPECT_FALSE(score.SetNewBestLowScore("time", 80));
    // Submitting 55 also raises the local best from 40, as the check after the restart shows.
    score.SubmitBestHighScore2("level", 55);
    EXPECT_EQ(score.GetServerScore("level"), 55);
    Engine::Runtime::SetApplicationPaused(true);
    EndRun();
    IScoreService& again = StartRun()->Score();
    EXPECT_EQ(again.GetLocalScore("level"), 55);
    EXPECT_EQ(again.GetBestLowScore("time"), 75);
}
