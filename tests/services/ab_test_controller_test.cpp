// The A/B controller over the services hub: which test a player is in, the Game
// record it publishes, the version string, the result and update actions against
// the override date, the once-only semi-override, and the developer panel pickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devtools/cheat_code_entries.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "services/ab_test_controller.h"
#include "services/services_controller.h"
#include "support/data_folder_test.h"

using namespace Tavo;

namespace {

// A test for new installs only.
ABTestConfig AbTest(int date, bool active, int variants = 2) {
    ABTestConfig t;
    // The date becomes the tail of the key, and the tests below reuse it in other names: 20241018
    // gives "AB_20241018", the stored decision "Override.20241018" and the action
    // "ResultAb20241018". Changing this format breaks those lookups.
    t.KeyName = "AB_" + std::to_string(date);
    t.IsActive = active;
    t.IsOnlyNewInstall = true;
    // Names count from 1 while a stored variant is an index from 0, so index 0 means "_v1" and
    // index 1 means "_v2". The name and the weight are pushed together to keep both lists the same
    // length, and equal weights let a draw land on either variant.
    for (int i = 1; i <= variants; ++i) {
        t.ListEventsAB.push_back(t.KeyName + "_v" + std::to_string(i));
        t.ListRandomRatio.push_back(1);
    }
    return t;
}

class BusRecorder : public Engine::Behaviour, public IController, public IEventListener {
public:
    // Static, so a test can read the names without holding the component. The list therefore
    // outlives the scene and has to be emptied by hand, which SetUp and EndRun do.
    static inline std::vector<std::string> events;
    void LocateController() override { Controllers::Add(this); }
    bool IsActive() const override { return true; }
    void OnEventRaise(std::string_view name, const EventParam&) override {
        // Builds an owned string from the view, so the entry stays valid after the raiser's buffer
        // is gone.
        events.emplace_back(name);
    }
};

class ABTestControllerTest : public TestSupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        BusRecorder::events.clear();
        // The callback captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        m_listener = Engine::Debug::AddListener(
            [this](Engine::LogType, const std::string& m) { m_logs.push_back(m); });
        // Starts with no A/B tests. A test fills abTestConfigs before calling Start, because the
        // controller makes its choice while the scene starts.
        m_config = std::make_shared<ServicesConfig>();
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        DataFolderTest::TearDown();
    }
    // Starts a scene holding the hub (with m_config), the A/B controller and a bus
    // recorder; `beforeStart` runs on the controller before its start.
    ABTestController* Start(std::function<void(ABTestController&)> beforeStart = {}) {
        // Copied to a local so that the scene builder shares ownership of the config instead of
        // reaching it through the fixture.
        auto config = m_config;
        StartScene("AB", [config, beforeStart] {
            // The event controller's object is made first because the other three are parented to
            // its transform.
            auto* root = Engine::GameObject::Create("EventController");
            root->AddComponent<EventController>();
            Engine::GameObject::Create("Services", root->transform())
                ->AddComponent<ServicesController>()
                ->config = config;
            auto* ab = Engine::GameObject::Create("AB", root->transform())
                           ->AddComponent<ABTestController>();
            // The default argument is an empty function, and calling one would throw, hence the
            // check.
            if (beforeStart) beforeStart(*ab);
            Engine::GameObject::Create("Recorder", root->transform())->AddComponent<BusRecorder>();
        });
        return Controllers::Get<ABTestController>();
    }
    void EndRun() {
        // After the base class ends the run, the recorded events and logs are dropped so that a
        // second Start is judged on its own output. m_config is kept, so the next run sees the
        // same tests.
        DataFolderTest::EndRun();
        BusRecorder::events.clear();
        m_logs.clear();
    }
    bool Logged(const std::string& text) const {
        // Compares whole messages; a test that knows just a part of the text has to search m_logs
        // itself.
        return std::find(m_logs.begin(), m_logs.end(), text) != m_logs.end();
    }
    std::string UserVersion() {
        // Versions are filed by application version. With no entry for the running one, the result
        // is an empty string, which no expected "AB_..." value can match.
        const std::string* v =
            Pool::Get<PlayerSecret>()->dictUserVersion.Find(Engine::Application::version());
        return v ? *v : std::string();
    }

    std::shared_ptr<ServicesConfig> m_config;
    std::vector<std::string> m_logs;
    int m_listener = 0;
};

TEST_F(ABTestControllerTest, NewPlayerGetsTheActiveTestAndTheGameRecord) {
    // The inactive test comes first in the list, so a controller that simply took the first entry
    // would fail here.
    m_config->abTestConfigs = {AbTest(20240906, false), AbTest(20241108, true)};
    Start();
    const Game* game = Pool::Get<Game>();
    EXPECT_FLOAT_EQ(game->timeDelayFullAds, 45.0f);
    EXPECT_TRUE(game->isHaveLevelV2 && game->isHaveLevelV3 && game->isHaveSquareTie);
    ServicesController* hub = Controllers::Get<ServicesController>();
    // The fallback -1 separates "nothing stored" from variant 0. The draw is random, so the test
    // accepts either index and derives the later expectations from it: index 1 must give abVersion
    // 2, the version "AB_20241108_v2" and picker value 1.
    const int variant = hub->ABTest().GetValue("AB_20241108", -1);
    ASSERT_TRUE(variant == 0 || variant == 1);
    EXPECT_EQ(game->abVersion, variant + 1);
    EXPECT_EQ(UserVersion(), "AB_20241108_v" + std::to_string(variant + 1));
    EXPECT_EQ(std::count(BusRecorder::events.begin(), BusRecorder::events.end(),
                         EventList::GamePlay::APPLY_AB_TEST),
              1);
    // The panel offers both pickers with the current choice selected.
    auto& panel = Modules::CheatCodeEntries::Shared();
    ASSERT_NE(panel.GetCheatCodeParam("AB Test Config"), nullptr);
    EXPECT_EQ(panel.GetCheatCodeParam("AB Test Config")->dropdownParam.selected(), "AB_20241108");
    ASSERT_NE(panel.GetCheatCodeParam("AB Test Version"), nullptr);
    EXPECT_EQ(panel.GetCheatCodeParam("AB Test Version")->dropdownParam.value, variant);
}

TEST_F(ABTestControllerTest, WithoutAnyTestTheRecordStillHasItsInterval) {
    // m_config is left empty. The interval must still be 45, and abVersion stays 0, a value no
    // variant produces since they are published from 1.
    Start();
    EXPECT_TRUE(Logged("No AB Test, Use Latest AB Test"));
    EXPECT_TRUE(Logged("ApplyAbTest found no AB test"));
    EXPECT_FLOAT_EQ(Pool::Get<Game>()->timeDelayFullAds, 45.0f);
    EXPECT_EQ(Pool::Get<Game>()->abVersion, 0);
}

// A player of the oldest test, with a newer override date and a newer active test:
// the older results and the override's run, the newest's and the own update do not.
TEST_F(ABTestControllerTest, ResultsUpToTheOverrideDateRunAndTheOldUpdateDoesNot) {
    m_config->abTestConfigs = {AbTest(20240906, false), AbTest(20241018, false),
                               AbTest(20241108, true)};
    // Assigned in an earlier run, when only the oldest test was running.
    Engine::PlayerPrefs::SetInt("ServiceFirstTime", 0);
    Engine::PlayerPrefs::SetInt("AB_20240906", 1);
    Engine::PlayerPrefs::Save();
    std::vector<std::string> ran;
    Start([&ran](ABTestController& ab) {
        // Five candidates are registered, so an action that runs wrongly shows up in the list. The
        // name is captured by value because the loop variable changes.
        for (const char* name : {"ResultAb20240906", "ResultAb20241018", "ResultAb20241108",
                                 "UpdateAb20240906", "UpdateAb20241108"})
            ab.actions[name] = [&ran, name](int) { ran.emplace_back(name); };
    });
    // Comparing the whole list checks the order, oldest date first, as well as the absence of the
    // other three names.
    EXPECT_EQ(ran, (std::vector<std::string>{"ResultAb20240906", "ResultAb20241018"}));
    // The stored index 1 is published as 2.
    EXPECT_EQ(Pool::Get<Game>()->abVersion, 2);
}

TEST_F(ABTestControllerTest, TheUpdateActionOfTheNewestTestRunsWithTheVariant) {
    m_config->abTestConfigs = {AbTest(20241108, true, 3)};
    std::vector<int> variants;
    Start([&variants](ABTestController& ab) {
        ab.actions["UpdateAb20241108"] = [&variants](int v) { variants.push_back(v); };
    });
    const int stored = Controllers::Get<ServicesController>()->ABTest().GetValue("AB_20241108", -1);
    // A one-element list proves a single call, and its value proves that the action receives the
    // index from 0 to 2, not the published number from 1 to 3.
    EXPECT_EQ(variants, std::vector<int>{stored});
}

TEST_F(ABTestControllerTest, SemiOverrideIsDecidedOnceAndForcesTheVersion) {
    ABTestConfig semi = AbTest(20241018, true);
    semi.isSemiOverride = true;
    // At 100 percent the random decision can go one way, which makes the outcome fixed.
    semi.percentOverride = 100.0f;
    m_config->abTestConfigs = {AbTest(20240906, false), semi};
    Engine::PlayerPrefs::SetInt("ServiceFirstTime", 0);
    Engine::PlayerPrefs::SetInt("AB_20240906", 0);
    Engine::PlayerPrefs::Save();
    Start();
    ServicesController* hub = Controllers::Get<ServicesController>();
    // The decision is kept under its own key, apart from the variant; -1 would mean that none was
    // made.
    EXPECT_EQ(hub->ABTest().GetValue("Override.20241018", -1), 1);
    // The version string names the overriding test although the stored assignment belongs to
    // AB_20240906.
    EXPECT_EQ(UserVersion(), "AB_20241018_v1");
    EXPECT_TRUE(std::any_of(m_logs.begin(), m_logs.end(), [](const std::string& m) {
        return m.find("Override_AB_20241018") != std::string::npos;
    }));
    EXPECT_EQ(Pool::Get<Game>()->abVersion, 1);  // the player's own variant v1
}

TEST_F(ABTestControllerTest, PanelPicksATestAndAVariant) {
    // The variant counts differ on purpose: three options in the version picker can come just from
    // the older test, and index 2 does not exist in the newer one.
    m_config->abTestConfigs = {AbTest(20240906, false, 3), AbTest(20241108, true)};
    Start();
    auto& panel = Modules::CheatCodeEntries::Shared();
    Modules::CheatCodeParam* tests = panel.GetCheatCodeParam("AB Test Config");
    ASSERT_NE(tests, nullptr);
    // Setting the value and then calling the action with its own parameter imitates a pick in the
    // panel; the value alone triggers nothing here.
    tests->dropdownParam.value = 0;
    tests->action(*tests);
    ServicesController* hub = Controllers::Get<ServicesController>();
    EXPECT_EQ(hub->DataSecure().GetString("ForceSetAB", ""), "AB_20240906");
    // Looked up after the test was picked, since the options must now be those of AB_20240906.
    Modules::CheatCodeParam* versions = panel.GetCheatCodeParam("AB Test Version");
    ASSERT_NE(versions, nullptr);
    EXPECT_EQ(versions->dropdownParam.options.size(), 3u);
    versions->dropdownParam.value = 2;
    versions->action(*versions);
    EXPECT_EQ(hub->ABTest().GetValue("AB_20240906", -1), 2);
    EXPECT_EQ(Pool::Get<Game>()->abVersion, 3);
    // The forced test is the player's test on the next start too.
    EndRun();
    // The config still marks the other test as active, so a 3 here can come from nothing but the
    // stored choice.
    Start();
    EXPECT_EQ(Pool::Get<Game>()->abVersion, 3);
    EXPECT_EQ(Modules::CheatCodeEntries::Shared()
                  .GetCheatCodeParam("AB Test Config")
                  ->dropdownParam.selected(),
              "AB_20240906");
}

}  // namespace
