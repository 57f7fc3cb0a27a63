// The services' controller-bus events in a played game: the autoplay plays the real
// scene for three minutes of game time, and every "Service." event and ad event of
// the catalogue arrives as often as it should (start-up signals once, from the hub;
// the tick once a second; the server time every minute; the shown-interstitial
// count once per interstitial), while the names nothing raises never arrive.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/controllers.h"
#include "framework/event_list.h"
#include "framework/event_tap.h"
#include "headless/flow_autoplay.h"
#include "services/services_controller.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

using namespace Tavo;

namespace {

struct Heard {
    int count = 0;
    int fromHub = 0;  // raised with the services hub as sender
};

TEST(ServiceEventsTest, EveryServiceEventArrivesWhereAndAsOftenAsItShould) {
    TestSupport::TempDir dir;
    Engine::Runtime::Reset();
    Engine::Runtime::Configure({true, 1.0 / 60.0});
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application::SetPersistentDataPath(dir.str());
    TestSupport::UseShippedSecuritySettings();
    Engine::Random::InitState(7);
    std::map<std::string, Heard, std::less<>> heard;
    const int tap = EventTap::Add([&](const TappedEvent& e) {
        if (e.bus != EventBus::Controller) return;
        Heard& h = heard[std::string(e.name)];
        ++h.count;
        if (e.param && e.param->sender.has_value()) {
            auto* const* hub = std::any_cast<ServicesController*>(&e.param->sender);
            if (hub && *hub == Controllers::Get<ServicesController>()) ++h.fromHub;
        }
    });
    Engine::SceneManager::RegisterScene("ServiceEvents", [] {
        App::BuildGameScene();
        Headless::AddFlowAutoplay();
    });
    Engine::SceneManager::LoadSceneImmediate("ServiceEvents");
    const int seconds = 180;
    Engine::Runtime::RunFrames(seconds * 60);
    ServicesController* hub = Controllers::Get<ServicesController>();
    ASSERT_NE(hub, nullptr);
    const int interstitials = hub->GetEventCount("show_full_ad");
    EventTap::Remove(tap);
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(true);
    Engine::Application::SetPersistentDataPath("");
    ASSERT_GE(interstitials, 1) << "the autoplay never reached level 4";

    namespace S = EventList::Service;
    namespace G = EventList::GamePlay;
    struct Row {
        std::string_view name;
        int min, max;
        bool fromHub;  // every one has the hub as sender
    };
    const std::vector<Row> table = {
        {S::FIREBASE_LOADED, 1, 1, true},
        {S::FACEBOOK_LOADED, 1, 1, true},
        {S::REMOTE_CONFIG_LOADED, 1, 1, true},
        {S::INIT_AD_DONE, 1, 1, true},
        {S::COUNT_ONE_SEC, seconds - 1, seconds, true},
        // At start-up and then once a minute under the offline time policy.
        {S::UPDATE_TIME_SERVER, seconds / 60, seconds / 60 + 1, false},
        {S::PUSH_SHOW_INTER, interstitials, interstitials, false},
        // The once-only rows of the shipped table ("inter_1") are recorded and saved.
        {S::ON_ADD_ANALYTIC_SAVE_DATA, 1, 100, false},
        // Declared, raised by nothing.
        {S::LOAD_SCENE, 0, 0, false},
        {S::INIT_DONE, 0, 0, false},
        {S::LOGIN_DONE, 0, 0, false},
        {S::SHOW_INTER_DONE, 0, 0, false},
        {S::SHOW_REWARD, 0, 0, false},
        {G::END_LEVEL_ADS, 0, 0, false},
    };
    for (const Row& row : table) {
        const Heard h = heard.count(row.name) ? heard.find(row.name)->second : Heard{};
        EXPECT_GE(h.count, row.min) << row.name;
        EXPECT_LE(h.count, row.max) << row.name;
        if (row.fromHub) {
            EXPECT_EQ(h.fromHub, h.count) << row.name << " without the hub as sender";
        }
    }
}

}  // namespace
