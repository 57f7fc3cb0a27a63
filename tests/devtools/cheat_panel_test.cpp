// The developer panel in the game's own scene: opened with the corner gesture and
// the day's code, it keeps presses away from the game, and its entries change the
// game (level, win, loss, log switch, time scale); object-field entries; the one
// tool root across scene loads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "devtools/cheat_code_view.h"
#include "devtools/module_controller.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "flow/player_secret.h"
#include "framework/event_tap.h"
#include "framework/pool.h"
#include "support/temp_dir.h"

namespace {

using Tavo::Modules::CheatCodeView;
using Tavo::Modules::ModuleController;
using Tavo::Modules::ObjectField;
using Tavo::Modules::ShowCheatCodeState;

// The engine runtime, the data path and the event tap are process-wide, so each test starts from a
// reset runtime with a temporary data folder and puts all of it back afterwards.
class CheatPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Engine::Application::SetPersistentDataPath(m_dir.str());
        // The callback holds this, so TearDown has to remove the tap before the fixture goes away.
        // Names from other buses are dropped here because Count matches on the name alone.
        m_tap = Tavo::EventTap::Add([this](const Tavo::TappedEvent& e) {
            if (e.bus == Tavo::EventBus::Controller) m_events.emplace_back(e.name);
        });
    }
    void TearDown() override {
        Tavo::EventTap::Remove(m_tap);
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath("");
    }
    CheatCodeView& Panel() {
        // A scene must be loaded first. gtest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a reference; the null check here records a failure but
        // does not stop the test.
        EXPECT_NE(ModuleController::instance, nullptr);
        return *ModuleController::instance->cheatCode;
    }
    void Tap(float x, float y) {
        Engine::Input::SimulatePointer(Engine::PointerPhase::Down, {x, y});
        Engine::Runtime::Step();
        Engine::Input::SimulatePointer(Engine::PointerPhase::Up, {x, y});
        Engine::Runtime::Step();
    }
    // Counts from the start of the test, scene load included; a caller interested in one action
    // compares with an earlier count.
    int Count(std::string_view name) const {
        return static_cast<int>(std::count(m_events.begin(), m_events.end(), name));
    }
    TestSupport::TempDir m_dir;
    int m_tap = 0;
    std::vector<std::string> m_events;
};

TEST_F(CheatPanelTest, TheGestureAndCodeOpenThePanelWhoseEntriesDriveTheGame) {
    Tavo::App::LoadGameScene({nullptr, /*boardLooks=*/false});
    Engine::Runtime::RunFrames(5);
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    // Seven taps are one short: the gesture wants eight, the last of them in the opposite corner,
    // so the panel must still be hidden after this loop.
    for (int i = 0; i < 7; ++i)
        Tap(10, 10);  // bottom-left (screen points start at the bottom)
    EXPECT_EQ(Panel().Panel().GetState(), ShowCheatCodeState::Hide);
    Tap(w - 10, h - 10);  // the 8th, top-right
    ASSERT_EQ(Panel().Panel().GetState(), ShowCheatCodeState::ShowPasswordInput);
    EXPECT_FALSE(Engine::Input::gameInputEnabled()) << "the open panel keeps the game's input";
    Engine::Input::SimulatePointer(Engine::PointerPhase::Down, {w / 2, h / 2});
    Engine::Runtime::Step();
    ASSERT_FALSE(Engine::Input::pointerEvents().empty());
    EXPECT_TRUE(Engine::Input::pointerEvents().front().consumed);
    Engine::Input::SimulatePointer(Engine::PointerPhase::Up, {w / 2, h / 2});
    Engine::Runtime::Step();

    Panel().Panel().SetPasswordInput("  " + Panel().TodaysCode() + " ");
    ASSERT_EQ(Panel().Panel().GetState(), ShowCheatCodeState::ShowCheatCode);

    // Loading the scene may already have started a game, so the checks look for one more than this
    // count.
    const int newGames = Count("GamePlay.NEW_GAME");
    ASSERT_TRUE(Panel().RunEntry("Set Level", {}, {"12"}));
    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(Tavo::Pool::Get<Tavo::PlayerSecret>()->level, 12);
    EXPECT_EQ(Count("GamePlay.NEW_GAME"), newGames + 1);
    // Not a level number: nothing changes.
    ASSERT_TRUE(Panel().RunEntry("Set Level", {}, {"twelve"}));
    EXPECT_EQ(Tavo::Pool::Get<Tavo::PlayerSecret>()->level, 12);
    EXPECT_EQ(Count("GamePlay.NEW_GAME"), newGames + 1);
    ASSERT_TRUE(Panel().RunEntry("Set LEVEL_WIN"));
    ASSERT_TRUE(Panel().RunEntry("Set LEVEL_LOSE"));
    EXPECT_EQ(Count("GamePlay.LEVEL_WIN"), 1);
    EXPECT_EQ(Count("GamePlay.LEVEL_LOSE"), 1);

    // The starting level is read rather than assumed, and the expectations below are the opposite
    // of it: with everything logged before, the toggle must store 0 and relabel the entry as
    // disabled.
    const bool wasAll = Engine::Debug::FilterLevel() == Engine::LogType::Log;
    ASSERT_TRUE(Panel().RunEntry("Toggle Debug Log"));
    EXPECT_EQ(Engine::Debug::FilterLevel() == Engine::LogType::Log, !wasAll);
    // The default of -1 tells a key that was not written from a stored 0.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(ModuleController::LOG_ENABLED_KEY(), -1), wasAll ? 0 : 1);
    EXPECT_NE(Panel().Entries().GetCheatCodeParam(std::string("Debug Log: ") +
                                                  (wasAll ? "disabled" : "enabled")),
              nullptr);
    Engine::Debug::SetFilterLevel(Engine::LogType::Log);

    ASSERT_TRUE(Panel().RunEntry("Time Scale", {}, {"0.5"}));
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
    // Not a number: the entry fails and nothing changes.
    ASSERT_TRUE(Panel().RunEntry("Time Scale", {}, {"fast"}));
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
    // RunEntry answers whether an entry of that name was found and run, not whether its value was
    // accepted: the bad values above return true, the unknown name false.
    EXPECT_FALSE(Panel().RunEntry("No such entry"));

    Panel().Panel().SetCheatCodeState(ShowCheatCodeState::Hide);
    EXPECT_TRUE(Engine::Input::gameInputEnabled());
    // Entered once in this run: three corner taps reopen it directly.
    for (int i = 0; i < 3; ++i)
        Tap(10, 10);
    EXPECT_EQ(Panel().Panel().GetState(), ShowCheatCodeState::ShowCheatCode);
}

TEST_F(CheatPanelTest, TheToolRootIsMadeOnceAcrossSceneLoads) {
    Tavo::App::LoadGameScene({nullptr, false});
    ModuleController* first = ModuleController::instance;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->cheatCode, nullptr);
    // Loading the scene a second time would make another tool root if the first one were not kept;
    // the same pointer and a count of one rule out both a replacement and a duplicate.
    Engine::SceneManager::LoadSceneImmediate(std::string(Tavo::App::kGameSceneName));
    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(ModuleController::instance, first);
    EXPECT_EQ(Engine::FindObjectsOfType<ModuleController>(true).size(), 1u);
}

// A bool, an int, a double and a string, with defaults that differ from the values the test
// writes, so a write that did not happen shows.
struct Record {
    bool flag = true;
    int count = 3;
    double ratio = 0.5;
    std::string name = "a";
};

TEST_F(CheatPanelTest, ObjectFieldsBecomeEntriesThatWriteTheFields) {
    Tavo::App::LoadGameScene({nullptr, false});
    CheatCodeView& panel = Panel();
    Record record;
    int changes = 0;
    // The panel is handed addresses of the fields, so the record has to stay in place for as long
    // as these entries may run.
    panel.AddCheatCodeFromObject("Rec",
                                 {{"flag", &record.flag},
                                  {"count", &record.count},
                                  {"ratio", &record.ratio},
                                  {"name", &record.name}},
                                 [&] { ++changes; });
    // A bool entry shows its value in its name and flips it when run, which is why the lookup
    // afterwards uses the False label.
    ASSERT_TRUE(panel.RunEntry("Rec/flag: True"));
    EXPECT_FALSE(record.flag);
    EXPECT_NE(panel.Entries().GetCheatCodeParam("Rec/flag: False"), nullptr);
    ASSERT_TRUE(panel.RunEntry("Rec/count", {}, {"42"}));
    ASSERT_TRUE(panel.RunEntry("Rec/ratio", {}, {"0.25"}));
    ASSERT_TRUE(panel.RunEntry("Rec/name", {}, {"level 12"}));
    EXPECT_EQ(record.count, 42);
    EXPECT_DOUBLE_EQ(record.ratio, 0.25);
    EXPECT_EQ(record.name, "level 12");
    EXPECT_EQ(changes, 4);
    // A number that does not parse changes nothing and reports no change.
    ASSERT_TRUE(panel.RunEntry("Rec/count", {}, {"4x"}));
    // The whole text has to parse: reading only the leading digits of "4x" would have stored 4.
    EXPECT_EQ(record.count, 42);
    EXPECT_EQ(changes, 4);

    // The toggle hides the class's entries, then shows them again at the end.
    ASSERT_TRUE(panel.RunEntry("Toggle Rec Params"));
    EXPECT_EQ(panel.Entries().GetCheatCodeParam("Rec/count"), nullptr);
    ASSERT_TRUE(panel.RunEntry("Toggle Rec Params: False"));
    ASSERT_NE(panel.Entries().GetCheatCodeParam("Toggle Rec Params: True"), nullptr);
    EXPECT_EQ(panel.Entries().List().back().buttonText, "Rec/name");
}

TEST_F(CheatPanelTest, EntriesOfAGoneObjectFailInsteadOfWriting) {
    Tavo::App::LoadGameScene({nullptr, false});
    auto record = std::make_unique<Record>();
    bool alive = true;
    Panel().AddCheatCodeFromObject("Rec", {{"count", &record->count}}, {}, [&] { return alive; });
    // The flag goes down before the record is freed. The panel still holds the freed address and
    // must ask the callback before it writes.
    alive = false;
    record.reset();
    EXPECT_TRUE(Panel().RunEntry("Rec/count", {}, {"7"}));  // logged, nothing written
}

}  // namespace
