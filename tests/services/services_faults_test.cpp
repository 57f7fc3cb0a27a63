// Outside trouble never stops play: a missing or broken services configuration (one
// error naming it; ads and analytics stay off), broken SDK settings (one error, the
// defaults hold), SDKs that never answer or fail to start, a data folder that cannot
// be written. Each case plays the real game scene with the autoplay for a while. The
// analytics cache of an SDK that never comes up is capped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/controllers.h"
#include "headless/flow_autoplay.h"
#include "sdk/sdk_settings.h"
#include "services/analytic_modules.h"
#include "services/services_controller.h"
#include "support/assets_copy.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

using namespace Tavo;
namespace fs = std::filesystem;

namespace {

// One row of the table. The test calls spoil after SetUp has made the assets copy and before the
// scene is built, so the damage is in place when the game first reads its files.
struct FaultCase {
    const char* name;
    // Spoils the copied assets folder or the data folder before the start.
    std::function<void(const fs::path& assets, const fs::path& data)> spoil;
    // The one error line that must name the fault (empty: no error expected of it).
    std::string error;
    // Compared with the hub's isBroken flag in both directions, so it has to be true for the rows
    // that damage services_config.json and false for the others, even those that break the SDKs.
    bool adsAndAnalyticsOff;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// The added slash turns a plain key into a JSON pointer, so "initDelay" becomes "/initDelay", a
// value at the top of the document.
void PatchSettings(const fs::path& assets, const std::string& key, nlohmann::json value) {
    TestSupport::PatchConfig(assets, "sdk_settings.json", "/" + key, std::move(value));
}

class ServicesFaultsTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // Each case starts from a reset runtime with a fixed frame time and a fixed random seed, so a
    // difference between two rows comes from the spoiled file and not from another sequence of
    // games.
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Engine::Debug::SetStderrEnabled(false);
        TestSupport::UseShippedSecuritySettings();
        Engine::Random::InitState(7);  // the same games in every case
        m_assets.emplace(m_dir.path() / "assets");
        // The listener captures this fixture, so TearDown has to remove it before the fixture goes
        // away. Warnings and plain messages are dropped here, which lets ErrorsNaming count errors
        // alone.
        m_listener = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& m) {
            if (type == Engine::LogType::Error) m_errors.push_back(m);
        });
        App::GameSceneSettings settings;
        settings.boardLooks = false;
        settings.consentGate = true;  // it reads the SDK settings too
        App::SetGameSceneSettings(settings);
    }
    // Undoes the process-wide state that SetUp and the case changed: scene settings, assets root,
    // SDK settings, data path and stderr logging. Whatever stays set here leaks into the next test
    // in the same process.
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        Engine::Runtime::Reset();
        App::SetGameSceneSettings({});
        m_assets.reset();
        // A case may have loaded patched values, such as an initDelay of 1e9, into this global;
        // default settings keep them from the tests that follow.
        Sdk::SdkSettings::Set(Sdk::SdkSettings{});
        Engine::Application::SetPersistentDataPath("");
        Engine::Debug::SetStderrEnabled(true);
    }
    // Counts lines, not occurrences: an error that holds the text twice adds one.
    int ErrorsNaming(const std::string& text) const {
        int n = 0;
        for (const auto& e : m_errors)
            n += e.find(text) != std::string::npos;
        return n;
    }

    // Declared before m_assets because the copy lies inside this folder; members are destroyed in
    // reverse order, so the folder outlives the copy.
    TestSupport::TempDir m_dir;
    std::optional<TestSupport::AssetsCopy> m_assets;
    std::vector<std::string> m_errors;
    int m_listener = 0;
};

TEST_P(ServicesFaultsTest, PlayGoesOn) {
    const FaultCase& c = GetParam();
    const fs::path data = m_dir.path() / "data";
    // The folder has to exist before spoil runs, since one row writes a file into it and another
    // replaces it with a file.
    fs::create_directories(data);
    c.spoil(m_dir.path() / "assets", data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::SceneManager::RegisterScene("Faults", [] {
        App::BuildGameScene();
        Headless::AddFlowAutoplay();
    });
    Engine::SceneManager::LoadSceneImmediate("Faults");
    // 5400 frames of 1/60 s each, which is 90 seconds of game time.
    Engine::Runtime::RunFrames(60 * 90);

    auto* autoplay = Engine::FindObjectOfType<Headless::FlowAutoplay>();
    ASSERT_NE(autoplay, nullptr);
    // Two wins are asked for, so a game that stops after its first won level still fails.
    EXPECT_GE(autoplay->levelsWon, 2) << "the game did not play on";
    // The guard matters because an empty text is found in every line, and the count would then be
    // that of all errors.
    if (!c.error.empty()) {
        EXPECT_EQ(ErrorsNaming(c.error), 1) << c.error;
    }

    ServicesController* hub = Controllers::Get<ServicesController>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->config->isBroken, c.adsAndAnalyticsOff);
    if (c.adsAndAnalyticsOff) {
        EXPECT_TRUE(hub->IsConfigNoAds());
        for (IAnalyticEvent* sink : hub->Sinks())
            EXPECT_TRUE(sink->IsDisable());
        // Checks the disk as well as the flags: a sink that calls itself disabled but still made
        // its folder would be caught here.
        EXPECT_FALSE(fs::exists(data / "analytics")) << "an SDK stand-in still wrote";
    }
}

// Every row runs the same test body. The 1e9 delay of SdksNeverAnswer cannot run out within the 90
// seconds played, so that row shows the game going on while the SDKs are still silent.
INSTANTIATE_TEST_SUITE_P(
    Faults, ServicesFaultsTest,
    ::testing::Values(
        FaultCase{"ServicesConfigMissing",
                  [](const fs::path& a, const fs::path&) {
                      fs::remove(a / "config" / "services_config.json");
                  },
                  "Services configuration missing: ", true},
        FaultCase{"ServicesConfigNotJson",
                  [](const fs::path& a, const fs::path&) {
                      // Opening the stream truncates the copied file, and the text stops in the
                      // middle of a literal, so the parser itself fails.
                      std::ofstream(a / "config" / "services_config.json") << "{\"IsNoAds\": fal";
                  },
                  "services_config.json is broken (", true},
        FaultCase{"ServicesConfigWrongType",
                  [](const fs::path& a, const fs::path&) {
                      // This text is valid JSON and fails later, when a string stands where param
                      // needs another type; the expected error gives the path down to that value.
                      std::ofstream(a / "config" / "services_config.json")
                          << R"({"adjustEventConfig": {"listData": [{"param": "oops"}]}})";
                  },
                  "$.adjustEventConfig.listData[0].param", true},
        FaultCase{"SdkSettingsBroken",
                  [](const fs::path& a, const fs::path&) {
                      std::ofstream(a / "config" / "sdk_settings.json") << "garbage";
                  },
                  "sdk_settings.json is broken (", false},
        FaultCase{"SdksNeverAnswer",
                  [](const fs::path& a, const fs::path&) { PatchSettings(a, "initDelay", 1e9); },
                  "", false},
        FaultCase{"SdksFailToStart",
                  [](const fs::path& a, const fs::path&) {
                      PatchSettings(a, "analyticsAvailable", false);
                      PatchSettings(a, "socialAvailable", false);
                  },
                  "Could not resolve all Firebase dependencies", false},
        FaultCase{"AnalyticsFolderCannotBeMade",
                  [](const fs::path&, const fs::path& d) { std::ofstream(d / "analytics") << "x"; },
                  "", false},
        FaultCase{"DataFolderIsAFile",
                  [](const fs::path&, const fs::path& d) {
                      // The folder must go first, as a file cannot be created under a name that a
                      // directory holds. The data path then names a plain file, and nothing can be
                      // created beneath it.
                      fs::remove_all(d);
                      std::ofstream(d) << "x";
                  },
                  "", false}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// With five events more than the cache holds, e0 to e4 are pushed out and e5 becomes the oldest
// one kept.
TEST(AnalyticEventCacheTest, AnSdkThatNeverComesUpKeepsOnlyTheNewestEvents) {
    std::vector<std::string> warnings;
    const int listener = Engine::Debug::AddListener([&](Engine::LogType t, const std::string& m) {
        if (t == Engine::LogType::Warning) warnings.push_back(m);
    });
    AnalyticEventCache cache("Test");
    const int total = static_cast<int>(AnalyticEventCache::kMaxCachedEvents) + 5;
    for (int i = 0; i < total; ++i)
        cache.Add({"e" + std::to_string(i), 1.0f, {}});
    // Removed before the checks because the lambda refers to the local warnings vector.
    Engine::Debug::RemoveListener(listener);
    EXPECT_EQ(cache.size(), AnalyticEventCache::kMaxCachedEvents);
    // Five events were dropped but one warning is expected, so the cache must not log per dropped
    // event.
    EXPECT_EQ(warnings.size(), 1u) << "one line when dropping starts";
    auto kept = cache.TakeAll();
    EXPECT_EQ(kept.front().eventName, "e5");
    EXPECT_EQ(kept.back().eventName, "e" + std::to_string(total - 1));
}

}  // namespace
