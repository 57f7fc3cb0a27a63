// The consent gate in the game's own scene: nothing awakes before consent is settled;
// a region without consent passes after the SDK answers (and is stored), a GDPR
// region shows the panel until Accept, a stored consent passes at once, a missing
// SDK key asks the player, and an SDK that never answers does not lock them out.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/lifecycle_events.h"
#include "framework/registration.h"
#include "headless/flow_autoplay.h"
#include "sdk/sdk_settings.h"
#include "services/consent_controller.h"
#include "support/assets_copy.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

using namespace Tavo;
namespace fs = std::filesystem;

namespace {

// Takes the place of the controllers that wait behind the gate. A count of 0 shows that start-up
// is still held, and exactly 1 that it was released once and not repeated.
class AwakeRecorder : public Engine::Behaviour, public IController, public IEventAwake {
public:
    // Shared by all instances and not tied to the scene, so SetUp and EndRun set it back to 0.
    static inline int awakes = 0;
    void LocateController() override { Controllers::Add(this); }
    bool IsActive() const override { return true; }
    void BehaviourAwake() override { ++awakes; }
};

class ConsentGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        Engine::Application::SetPersistentDataPath((m_dir.path() / "data").string());
        TestSupport::UseShippedSecuritySettings();
        // Every test gets its own copy of the assets in the temporary folder, so Patch never
        // changes the shipped configuration.
        m_assets.emplace(m_dir.path() / "assets");
        m_listener = Engine::Debug::AddListener(
            [this](Engine::LogType, const std::string& m) { m_logs.push_back(m); });
        AwakeRecorder::awakes = 0;
        App::GameSceneSettings settings;
        settings.boardLooks = false;
        settings.consentGate = true;
        // The settings have to be in place before Start, because BuildGameScene runs there.
        App::SetGameSceneSettings(settings);
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        Engine::Runtime::Reset();
        // The scene and SDK settings are global to the process. Putting the defaults back keeps
        // this fixture's gate and patched values out of the tests that follow.
        App::SetGameSceneSettings({});
        m_assets.reset();
        Sdk::SdkSettings::Set(Sdk::SdkSettings{});
        Engine::Debug::SetStderrEnabled(true);
    }
    // Rewrites one key of an assets configuration file.
    void Patch(const std::string& file, const std::string& pointer, nlohmann::json value) {
        // The pointer is a JSON path such as "/ApplovinConfig/ios/appID". Patches have to be made
        // before Start to affect the run.
        TestSupport::PatchConfig(m_assets->path(), file, pointer, std::move(value));
    }
    ConsentController* Start() {
        Engine::SceneManager::RegisterScene("Consent", [] {
            App::BuildGameScene();
            // The recorder is hung under the event controller's object after the game's own scene
            // is built, so it joins the same start-up as the real controllers.
            auto* events = Engine::FindObjectOfType<EventController>();
            Engine::GameObject::Create("AwakeRecorder", events->gameObject()->transform())
                ->AddComponent<AwakeRecorder>();
        });
        Engine::SceneManager::LoadSceneImmediate("Consent");
        return Engine::FindObjectOfType<ConsentController>();
    }
    void EndRun() {
        // Ends the run as a closing application would, then prepares the next one. The data path
        // is set again after the reset and points to the same folder, which is how a stored
        // consent reaches the second start. The patched assets stay in place.
        Engine::Runtime::Shutdown();
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath((m_dir.path() / "data").string());
        TestSupport::UseShippedSecuritySettings();
        AwakeRecorder::awakes = 0;
    }
    bool Logged(const std::string& text) const {
        for (const auto& m : m_logs)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    TestSupport::TempDir m_dir;
    std::optional<TestSupport::AssetsCopy> m_assets;
    std::vector<std::string> m_logs;
    int m_listener = 0;
};

TEST_F(ConsentGateTest, WithoutConsentInTheRegionStartUpWaitsOnlyForTheSdk) {
    Patch("sdk_settings.json", "/countryCode", "US");
    ConsentController* gate = Start();
    ASSERT_NE(gate, nullptr);
    // Checked before any further frame runs: the scene is loaded, yet nothing behind the gate has
    // awoken.
    EXPECT_EQ(AwakeRecorder::awakes, 0);
    EXPECT_TRUE(gate->canvasConsent->activeSelf());
    // Half a second, enough for the SDK to answer with the shipped delay.
    Engine::Runtime::RunFrames(30);
    EXPECT_EQ(AwakeRecorder::awakes, 1);
    EXPECT_FALSE(gate->canvasConsent->activeSelf());
    EXPECT_FALSE(gate->panelConsent->activeSelf());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("IS_ACCEPT_CONSENT"));
}

TEST_F(ConsentGateTest, InAGdprCountryThePanelHoldsEverythingUntilAccept) {
    // Lower case on purpose: the country must be recognised however it is written.
    Patch("sdk_settings.json", "/countryCode", "gb");
    ConsentController* gate = Start();
    // Two seconds, well past the SDK's answer, so what still holds start-up is the panel and not
    // the wait.
    Engine::Runtime::RunFrames(120);
    EXPECT_EQ(AwakeRecorder::awakes, 0);
    ASSERT_TRUE(gate->panelConsent->activeSelf());
    EXPECT_FALSE(gate->loadingObj->activeSelf());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("IS_ACCEPT_CONSENT"));
    gate->btnConsentURL->Click();  // no privacy page configured: nothing else happens
    EXPECT_EQ(AwakeRecorder::awakes, 0);
    gate->btnAccept->Click();
    // No frame runs between the click and this check, so accepting has to release the start-up
    // within the click itself.
    EXPECT_EQ(AwakeRecorder::awakes, 1);
    EXPECT_FALSE(gate->canvasConsent->activeSelf());
    // Writes the consent out before the run ends, for the second start to read.
    Engine::PlayerPrefs::Save();

    // The next start passes at once, inside the scene's build.
    EndRun();
    Start();
    // Again no frame has run: with a stored consent the gate does not wait for the SDK.
    EXPECT_EQ(AwakeRecorder::awakes, 1);
}

// The autoplay driver plays past a shown panel as a player would: Accept, a beat
// after the panel shows and not before.
TEST_F(ConsentGateTest, TheAutoplayDriverAcceptsAShownPanelAfterABeat) {
    Patch("sdk_settings.json", "/countryCode", "gb");
    ConsentController* gate = Start();
    Headless::AddFlowAutoplay();
    // Stepping one frame at a time stops the loop as soon as the panel shows, so the beat is
    // measured from that moment. The limit of 240 frames ends the loop if it never does.
    for (int frame = 0; frame < 240 && !gate->panelConsent->activeSelf(); ++frame)
        Engine::Runtime::RunFrames(1);
    ASSERT_TRUE(gate->panelConsent->activeSelf());
    Engine::Runtime::RunFrames(30);  // half a second
    EXPECT_EQ(AwakeRecorder::awakes, 0);
    EXPECT_TRUE(gate->panelConsent->activeSelf());
    // Together with the 30 frames before, this places the driver's click between 0.5 and 1.5
    // seconds after the panel shows.
    Engine::Runtime::RunFrames(60);
    EXPECT_EQ(AwakeRecorder::awakes, 1);
    EXPECT_FALSE(gate->canvasConsent->activeSelf());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("IS_ACCEPT_CONSENT"));
}

TEST_F(ConsentGateTest, AMissingSdkKeyAsksThePlayer) {
    // A country that would pass without asking, so the panel can be put down to the missing key
    // alone.
    Patch("sdk_settings.json", "/countryCode", "US");
    // Both platforms are patched so that the result does not depend on the one in use. The two
    // spaces show that a blank key counts as missing.
    Patch("services_config.json", "/ApplovinConfig/ios/appID", "  ");
    Patch("services_config.json", "/ApplovinConfig/android/appID", "  ");
    ConsentController* gate = Start();
    Engine::Runtime::RunFrames(5);
    EXPECT_TRUE(Logged("Applovin ID null, cannot init SDK for Consent"));
    EXPECT_TRUE(gate->panelConsent->activeSelf());
    EXPECT_EQ(AwakeRecorder::awakes, 0);
}

TEST_F(ConsentGateTest, AnSdkThatNeverAnswersTimesOutIntoTheGame) {
    Patch("sdk_settings.json", "/countryCode", "DE");
    // A delay far longer than the test runs, so the SDK's answer never arrives and the gate's own
    // limit decides.
    Patch("sdk_settings.json", "/initDelay", 100000.0);
    Start();
    // 540 frames are 9 seconds, just under the limit of 10; the next 120 bring the total to 11 and
    // pass it.
    Engine::Runtime::RunFrames(60 * 9);
    EXPECT_EQ(AwakeRecorder::awakes, 0);
    Engine::Runtime::RunFrames(60 * 2);
    EXPECT_EQ(AwakeRecorder::awakes, 1);
    EXPECT_TRUE(Logged("The consent SDK did not answer within 10 s"));
    // Running into the limit opens the game but is not recorded as consent, since the player never
    // agreed.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("IS_ACCEPT_CONSENT"));
}

}  // namespace
