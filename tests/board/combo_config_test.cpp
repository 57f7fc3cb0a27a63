// The combo switch: on only for the remote text "1"; the configuration's default
// stands while no remote value exists, and without one a missing value means off.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "board/combo_config.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "flow/storage/json_service.h"
#include "flow/storage/player_prefs_module.h"
#include "support/temp_dir.h"

using Tavo::Features::Combo::ComboConfig;

namespace {

TEST(ComboConfig, OnOnlyForOne) {
    TestSupport::TempDir dir;
    Engine::Runtime::Reset();
    Engine::Debug::SetStderrEnabled(false);
    Engine::Application::SetPersistentDataPath(dir.str());
    Tavo::JsonDotNetModule json;
    Tavo::PlayerPrefsModule remote(json);

    struct Case {
        std::optional<std::string> remoteText;  // none: the key is missing
        std::string defaultValue;
        bool on;
    };
    const Case cases[] = {
        {std::nullopt, "1", true}, {std::nullopt, "", false}, {"1", "", true},
        {"0", "1", false},         {"yes", "1", false},       {"2", "1", false},
        {" 1", "1", false},        {"1.0", "1", false},
    };
    for (const Case& c : cases) {
        ComboConfig config;
        config.comboData.defaultValue = c.defaultValue;
        if (c.remoteText)
            remote.SetString("combo_enabled", *c.remoteText);
        else
            Engine::PlayerPrefs::DeleteKey("combo_enabled");
        EXPECT_EQ(config.IsUsingComboByRemote(&remote), c.on)
            << (c.remoteText ? *c.remoteText : "(missing)") << " default " << c.defaultValue;
    }
    ComboConfig shipped;
    EXPECT_TRUE(shipped.IsUsingComboByRemote(nullptr));
    Engine::Runtime::Reset();
}

}  // namespace
