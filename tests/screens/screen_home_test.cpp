// The home screen on the real game scene: where a launch lands, the level path
// (paths, marker states, the jump and the clamp to the current level, the end of
// the designed levels, thousands of levels with few cells), the pages and the
// swipe, the way home after a win, the settings popup and its stored switches.
// WOBBLE_KEEP_SHOTS=DIR keeps the screenshots.
#include <gtest/gtest.h>

#include <string>

#include "economy/currency_bank.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "flow/game_settings.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/bottom_bar.h"
#include "screens/group_popup.h"
#include "screens/home_saga_path_layout.h"
#include "screens/popup_setting.h"
#include "screens/saga_map.h"
#include "screens/screen_home.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "support/game_scene_test.h"

using namespace Tavo;
namespace G = EventList::GamePlay;
using Engine::UI::RectTransform;

namespace {
class ScreenHomeTest : public TestSupport::GameSceneTest {
protected:
    void Boot() override {
        GameSceneTest::Boot();
        ui = Pool::Get<UIGroup>();
        home = Pool::Get<ScreenHome>();
    }
    HomeSagaMap* Map() { return home->sagaMap; }
    HomeSagaItem* Marker(int level) {
        for (HomeSagaItem* item : Map()
                                      ->listView->scrollRect->content->gameObject()
                                      ->GetComponentsInChildren<HomeSagaItem>())
            if (item->Level() == level) return item;
        return nullptr;
    }
    // Screen-space height of an element's centre.
    float CanvasY(const Engine::GameObject* o) { return RectTransform::CanvasRectOf(o).center().y; }

    UIGroup* ui = nullptr;
    ScreenHome* home = nullptr;
};

TEST_F(ScreenHomeTest, LaunchGoesHomeFromTheUnlockLevelOn) {
    struct Case {
        int level;
        bool home;
    };
    // The shipped unlock level is 3: the two first-play levels start at once.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{57, true}}) {
        RelaunchAtLevel(c.level);
        EXPECT_EQ(home->IsShow, c.home) << "level " << c.level;
        EXPECT_EQ(ui->GetScreenInGame()->IsShow, !c.home) << "level " << c.level;
    }
    // Play starts the player's level, once however fast the taps come.
    newGames = 0;
    home->btnPlay->Click();
    home->btnPlay->Click();
    EXPECT_EQ(newGames, 1);
    EXPECT_FALSE(home->IsShow);
    EXPECT_TRUE(ui->GetScreenInGame()->IsShow);
}

TEST_F(ScreenHomeTest, PathShowsThePlayersLevelCurrentAndHeldAbovePlay) {
    RelaunchAtLevel(20);
    Seconds(1.0f);
    // 20 + 30 levels in paths of ten: five paths, the player's on the second.
    EXPECT_EQ(Map()->NumberLevelPerPath(), 10);
    EXPECT_EQ(Map()->numberBigItem, 5);
    HomeSagaItem* passed = Marker(19);
    HomeSagaItem* current = Marker(20);
    HomeSagaItem* locked = Marker(21);
    ASSERT_TRUE(passed && current && locked) << "the markers around the level are in view";
    EXPECT_FALSE(passed->groupCurrentLevel->activeSelf());
    EXPECT_FALSE(passed->groupNextLevel->activeSelf());
    EXPECT_TRUE(current->groupCurrentLevel->activeSelf());
    EXPECT_TRUE(current->groupNextLine->activeSelf());
    EXPECT_TRUE(locked->groupNextLevel->activeSelf());
    EXPECT_EQ(current->txtCurrentLevel->text(), "20");
    EXPECT_EQ(current->gameObject()->name(), "SagaMapItem-20");
    // The current level sits the set offset above the play button.
    const float above = CanvasY(current->gameObject()) - CanvasY(home->btnPlay->gameObject());
    EXPECT_NEAR(above, ScreenHome::kCurrentLevelOffset, 2.0f);
    Shot("home_path_level20");

    // Scrolling down below the current level springs back; up to later levels stays.
    Engine::UI::ScrollRect* scroll = Map()->listView->scrollRect;
    const float held = scroll->position().y;
    scroll->SetPosition({0, held + 400});
    Seconds(0.5f);
    EXPECT_NEAR(scroll->position().y, held, 1.0f);
    scroll->SetPosition({0, held - 400});
    Seconds(0.5f);
    EXPECT_NEAR(scroll->position().y, held - 400, 1.0f);
}

TEST_F(ScreenHomeTest, LevelOneSitsAbovePlayOnAFreshPath) {
    RelaunchAtLevel(3);
    Seconds(1.0f);
    HomeSagaItem* current = Marker(3);
    ASSERT_NE(current, nullptr);
    const float above = CanvasY(current->gameObject()) - CanvasY(home->btnPlay->gameObject());
    EXPECT_NEAR(above, ScreenHome::kCurrentLevelOffset, 2.0f)
        << "the space under level 1 lets low levels rise above the button";
    Shot("home_page");
}

TEST_F(ScreenHomeTest, PathEndsAtTheLastDesignedLevel) {
    // 200 levels ship: near the end the path stops there, with the box over it.
    struct Case {
        int level;
        int paths;
        int topShown;
        const char* box;
    };
    const Case cases[] = {
        {40, 7, 70, "More levels ahead: keep playing!"},
        {195, 20, 200, "More levels coming soon!"},
        {205, 21, 205, "More levels coming soon!"},
    };
    for (const Case& c : cases) {
        RelaunchAtLevel(c.level);
        Seconds(1.0f);
        EXPECT_EQ(Map()->numberBigItem, c.paths) << c.level;
        // Scroll to the top of the path: the last path and its box come into view.
        Map()->JumpToDataIndex(0, 0.0f);
        Engine::Runtime::RunFrames(1);
        Engine::GameObject* top = Map()->listView->CellFor(0);
        ASSERT_NE(top, nullptr) << c.level;
        auto* path = top->GetComponent<HomeSagaPath>();
        EXPECT_TRUE(path->footer->activeSelf()) << c.level;
        EXPECT_EQ(path->footerText->text(), c.box) << c.level;
        int highest = 0;
        for (BaseSagaPathItem* m : path->listItem)
            if (m->gameObject()->activeSelf()) highest = std::max(highest, m->Level());
        EXPECT_EQ(highest, c.topShown) << c.level;
    }
}

// The current level's star pin must stay clear of the next marker above it (its
// disc and its lock), wherever on the winding path the current level falls,
// including the step from the top of one path cell to the bottom of the next.
TEST_F(ScreenHomeTest, CurrentLevelPinKeepsClearOfTheNextMarker) {
    RelaunchAtLevel(10);  // the cells of levels 1-10 and 11-20 are alive
    Seconds(1.0f);
    const auto child = [](Engine::GameObject* parent, const std::string& name) {
        for (auto& c : parent->children())
            if (c->name() == name) return c.get();
        return static_cast<Engine::GameObject*>(nullptr);
    };
    const auto overlap = [](Engine::UI::Rect a, Engine::UI::Rect b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    auto* content = Map()->listView->scrollRect->content->gameObject();
    int checked = 0;
    bool acrossCells = false;
    for (int level = 1; level < 30; ++level) {
        for (HomeSagaPath* path : content->GetComponentsInChildren<HomeSagaPath>())
            path->SetLevelProgress(level, level);
        HomeSagaItem* current = Marker(level);
        HomeSagaItem* next = Marker(level + 1);
        if (!current || !next) continue;
        Engine::GameObject* pin = child(current->groupCurrentLevel, "Pin");
        Engine::GameObject* lock = child(next->groupNextLevel, "Lock");
        ASSERT_TRUE(pin && lock);
        ASSERT_TRUE(current->groupCurrentLevel->activeSelf() && next->groupNextLevel->activeSelf());
        const Engine::UI::Rect pinRect = RectTransform::CanvasRectOf(pin);
        EXPECT_FALSE(overlap(pinRect, RectTransform::CanvasRectOf(lock)))
            << "level " << level << ": the pin covers the lock of level " << level + 1;
        EXPECT_FALSE(overlap(pinRect, RectTransform::CanvasRectOf(next->groupNextLevel)))
            << "level " << level << ": the pin covers the marker of level " << level + 1;
        ++checked;
        acrossCells = acrossCells || level == kMarkersPerPath;
    }
    EXPECT_GE(checked, kMarkersPerPath);
    EXPECT_TRUE(acrossCells) << "the step from one path cell into the next";
}

TEST_F(ScreenHomeTest, ThousandsOfLevelsScrollWithAFewCells) {
    RelaunchAtLevel(20000);
    Seconds(1.0f);
    EXPECT_EQ(Map()->numberBigItem, 2000);
    Engine::UI::ScrollRect* scroll = Map()->listView->scrollRect;
    // Fling through the whole path, top to bottom, in big steps.
    const float max = scroll->MaxPosition().y;
    for (float y = 0; y <= max; y += 997.0f) {
        scroll->SetPosition({0, y});
        Map()->listView->Refresh();
    }
    EXPECT_LE(Map()->listView->createdCellCount(), 4) << "cells are reused, never one per path";
    EXPECT_LE(Map()->listView->visibleCellCount(), 3);
}

TEST_F(ScreenHomeTest, TabsCoinCounterAndSwipeSwitchPages) {
    RelaunchAtLevel(5);
    Seconds(1.0f);
    home->coinBank->button->Click();
    Seconds(0.7f);
    EXPECT_TRUE(home->IsShopShowing());
    EXPECT_FALSE(home->groupHome->gameObject()->activeSelf()) << "the page that left is hidden";
    Shot("home_shop_page");
    home->bottomBar->btnTabHome->btnUnfocus->Click();
    Seconds(0.7f);
    EXPECT_FALSE(home->IsShopShowing());

    // A quick sideways drag of more than a third of the screen is a swipe; a third is not.
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    auto drag = [&](float dx) {
        Engine::Input::SimulatePointer(Engine::PointerPhase::Down, {w * 0.2f, h * 0.5f});
        Engine::Input::SimulatePointer(Engine::PointerPhase::Drag, {w * 0.2f + dx, h * 0.5f});
        Engine::Input::SimulatePointer(Engine::PointerPhase::Up, {w * 0.2f + dx, h * 0.5f});
        Seconds(0.7f);
    };
    drag(w / 3.0f);
    EXPECT_FALSE(home->IsShopShowing()) << "exactly a third is no swipe";
    drag(w / 3.0f + 4.0f);
    EXPECT_TRUE(home->IsShopShowing());
    drag(-(w / 3.0f + 4.0f));
    EXPECT_FALSE(home->IsShopShowing());

    // The coming-soon tab pops its box for two seconds and changes no page.
    home->bottomBar->btnTapComingSoon->btnUnfocus->Click();
    Seconds(0.5f);
    EXPECT_TRUE(home->bottomBar->rectComingSoonBox->activeSelf());
    EXPECT_FALSE(home->IsShopShowing());
    Seconds(BottomBar::kComingSoonTime + 0.3f);
    EXPECT_FALSE(home->bottomBar->rectComingSoonBox->activeSelf());
}

// Effects that start or land on the bar (coins to the shop tab) and the Play button
// above it need where the bar's marks show on the canvas.
TEST_F(ScreenHomeTest, BottomBarMarksAreWhereTheyShow) {
    RelaunchAtLevel(5);
    Seconds(1.0f);
    BottomBar* bar = home->bottomBar;
    const Engine::UI::Rect barRect = RectTransform::CanvasRectOf(bar->gameObject());
    const Engine::UI::Rect icon = RectTransform::CanvasRectOf(bar->shopIcon);
    const Engine::Vector3 iconAt = bar->GetShopIconPosition();
    EXPECT_FLOAT_EQ(iconAt.x, icon.center().x);
    EXPECT_FLOAT_EQ(iconAt.y, icon.center().y);
    EXPECT_TRUE(barRect.Contains({iconAt.x, iconAt.y})) << "the shop icon sits on the bar";

    const Engine::Vector3 top = bar->GetTopPoint();
    EXPECT_NEAR(top.y, barRect.max.y, 1.0f) << "the top mark is the bar's upper edge";
    EXPECT_GT(CanvasY(home->btnPlay->gameObject()), top.y) << "Play sits above the bar";
}

TEST_F(ScreenHomeTest, FirstWinPastLevelTwoGoesHomeOnce) {
    RelaunchAtLevel(2);
    ASSERT_FALSE(home->IsShow);
    ScreenLevelWin* win = ui->GetScreenLevelWin();
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(2.2f);
    ASSERT_TRUE(win->IsShow);
    newGames = 0;
    win->btnNext->Click();
    Seconds(1.5f + ScreenLevelWin::kHomeDelay + 0.6f);  // the coins fly first
    EXPECT_TRUE(home->IsShow) << "after winning level 2 the player lands home";
    EXPECT_FALSE(ui->GetScreenInGame()->IsShow);
    EXPECT_FALSE(win->IsShow);
    EXPECT_EQ(newGames, 0);
    // Once home was seen in this run, Next goes straight on.
    home->btnPlay->Click();
    Seconds(0.5f);
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(2.2f);
    newGames = 0;
    win->btnNext->Click();
    Seconds(7.0f);  // from player level 4 a test interstitial plays first
    EXPECT_EQ(newGames, 1);
    EXPECT_FALSE(home->IsShow);
}

TEST_F(ScreenHomeTest, SettingsGoHomeReplayAndKeepTheSwitches) {
    RelaunchAtLevel(2);
    auto* popup = dynamic_cast<PopupSetting*>(ui->groupPopup->popupSetting);
    ASSERT_NE(popup, nullptr);
    ui->GetScreenInGame()->btnSettings->Click();
    Seconds(0.6f);
    ASSERT_TRUE(popup->IsShow);
    EXPECT_TRUE(popup->toggleSound->isOn()) << "sound is on by default";
    Shot("settings_popup");
    popup->toggleSound->OnClick();
    EXPECT_TRUE(Engine::Audio::IsMuted());
    newGames = 0;
    popup->btnReplay->Click();
    popup->btnReplay->Click();
    Seconds(0.6f);
    EXPECT_EQ(newGames, 1) << "Replay restarts the level once";
    EXPECT_FALSE(popup->IsShow);

    // The switch is remembered across a restart.
    RelaunchAtLevel(2);
    EXPECT_FALSE(GameSettings::IsSoundOn());
    EXPECT_TRUE(Engine::Audio::IsMuted());
    popup = dynamic_cast<PopupSetting*>(ui->groupPopup->popupSetting);
    ui->GetScreenInGame()->btnSettings->Click();
    Seconds(0.6f);
    EXPECT_FALSE(popup->toggleSound->isOn());
    popup->toggleSound->OnClick();
    EXPECT_FALSE(Engine::Audio::IsMuted());
    popup->btnHome->Click();
    Seconds(0.6f);
    EXPECT_TRUE(home->IsShow);
    EXPECT_FALSE(ui->GetScreenInGame()->IsShow);
    EXPECT_FALSE(popup->IsShow);
}
}  // namespace
