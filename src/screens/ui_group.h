#pragma once
// UIGroup: the one group of screens and popups. It registers every screen under it
// in Pool, shows a screen while hiding the screens that screen names, keeps the
// front screen (the gameplay group's GameState) and the focus, and shows queued
// popups one after another.
//   Registration   LocateGroup, ListScreen
//   Show / hide    ShowScreen, HideScreen, HideAllScreens, IsPauseGame, CountScreenShowing
//   Popup queue    EnqueuePopup, ClearQueuePopup

#include <deque>
#include <vector>

#include "framework/base_game_behaviour.h"
#include "framework/registration.h"

namespace Engine::UI {
class Canvas;
}

namespace Tavo {

class ScreenUI;
class ScreenInGame;
class ScreenLevelWin;
class ScreenLevelLose;
class GroupPopup;

class UIGroup : public BaseGameBehaviour, public IGroup {
public:
    Engine::UI::Canvas* canvas = nullptr;
    GroupPopup* groupPopup = nullptr;

    // Contract: before any awake: registers the group and every screen, installs
    // the focus hooks.
    void LocateGroup() override;
    // Contract: hands the UI camera to the gameplay group.
    void Start() override;

    void ShowScreen(ScreenUI* screen);
    void HideAllScreens();
    void HideScreen(ScreenUI* screen, bool isUseEffect);
    bool IsPauseGame();
    int CountScreenShowing();
    void EnqueuePopup(ScreenUI* popup);
    void ClearQueuePopup();

    // The main screens; a screen missing from the scene is logged once and is null,
    // which every caller takes as nothing to show.
    ScreenInGame* GetScreenInGame() const;
    ScreenLevelWin* GetScreenLevelWin() const;
    ScreenLevelLose* GetScreenLevelLose() const;
    // Every screen under the group, inactive ones included (collected once).
    const std::vector<ScreenUI*>& ListScreen();

private:
    void InstallFocusHooks(ScreenUI* screen);
    void OnScreenShow(ScreenUI* screen);
    void OnAnyHideDone();
    void TryShowNextPopup();

    std::vector<ScreenUI*> m_ListScreen;
    bool m_HaveList = false;
    bool m_HooksInstalled = false;
    std::deque<ScreenUI*> m_QueuePopup;
    ScreenUI* m_CurrentPopup = nullptr;
    int m_CurrentPopupToken = 0;
    bool m_IsShowingPopup = false;
    // Which of the main screens were found missing and said so (in-game, win, lose).
    mutable bool m_ReportedMissing[3] = {};
};

}  // namespace Tavo
