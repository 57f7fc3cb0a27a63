/*
 * Decides which screens are visible and which one is in front. ShowScreen first hides the screens
 * that the requested one displaces, then calls its Show. The bookkeeping happens in listeners that
 * LocateGroup puts on each screen's onShow and onHideDone: they set ShowOrder, pass the front
 * screen to GamePlayGroup and move the focus. Queued popups go through the same ShowScreen, and
 * the end of one popup's hiding starts the next.
 */
#include "screens/ui_group.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "flow/gameplay_group.h"
#include "framework/pool.h"
#include "screens/screen_ui.h"

namespace Tavo {

const std::vector<ScreenUI*>& UIGroup::ListScreen() {
    if (!m_HaveList) {
        m_ListScreen = gameObject()->GetComponentsInChildren<ScreenUI>(true);
        m_HaveList = true;
    }
    return m_ListScreen;
}

void UIGroup::LocateGroup() {
    Pool::Set(this);
    for (ScreenUI* s : ListScreen())
        s->LocateScreen();
    // LocateGroup may run again; without this flag each screen would get a second pair of
    // listeners and handle every show twice.
    if (!m_HooksInstalled) {
        m_HooksInstalled = true;
        for (ScreenUI* s : ListScreen())
            InstallFocusHooks(s);
    }
}

void UIGroup::Start() {
    if (auto* gp = Pool::Get<GamePlayGroup>(); gp && canvas) gp->uiCamera = canvas->uiCamera();
}

void UIGroup::InstallFocusHooks(ScreenUI* screen) {
    screen->onShow.Add([this, screen] { OnScreenShow(screen); });
    screen->onHideDone.Add([this] { OnAnyHideDone(); });
}

void UIGroup::OnScreenShow(ScreenUI* screen) {
    screen->ShowOrder = CountScreenShowing();
    if (auto* gp = Pool::Get<GamePlayGroup>()) gp->SetGameState(screen);
    for (ScreenUI* s : ListScreen())
        if (s != screen && s->IsShow) s->LostFocus();
}

// The front screen is the showing one with the largest ShowOrder; on a tie the earlier one in the
// list stays. With nothing showing, the game state is left as it was.
void UIGroup::OnAnyHideDone() {
    ScreenUI* front = nullptr;
    for (ScreenUI* s : ListScreen())
        if (s->IsShow && (!front || s->ShowOrder > front->ShowOrder)) front = s;
    if (!front) return;
    if (auto* gp = Pool::Get<GamePlayGroup>()) gp->SetGameState(front);
    front->HaveFocus();
}

void UIGroup::ShowScreen(ScreenUI* screen) {
    if (!screen) return;
    // The requested screen is not exempt: if it is already showing, it is switched off here too
    // and shown afresh below.
    if (screen->isHideAllOtherScreen) {
        HideAllScreens();
    } else {
        for (ScreenUI* s : screen->listHideNoEffect)
            if (s && s->IsShow) {
                s->SetActive(false);
                s->ShowOrder = 0;
            }
        for (ScreenUI* s : screen->listHideHaveEffect)
            if (s && s->IsShow) {
                s->Hide();
                s->ShowOrder = 0;
            }
    }
    screen->Show();
}

void UIGroup::HideAllScreens() {
    for (ScreenUI* s : ListScreen())
        if (s->IsShow) {
            s->SetActive(false);
            s->ShowOrder = 0;
        }
}

void UIGroup::HideScreen(ScreenUI* screen, bool isUseEffect) {
    if (!screen || !screen->IsShow) return;
    if (isUseEffect)
        screen->Hide();
    else
        screen->SetActive(false);
    screen->ShowOrder = 0;
}

bool UIGroup::IsPauseGame() {
    for (ScreenUI* s : ListScreen())
        if (s->IsShow && s->IS_PAUSE_GAME()) return true;
    return false;
}

int UIGroup::CountScreenShowing() {
    int n = 0;
    for (ScreenUI* s : ListScreen())
        if (s->IsShow) ++n;
    return n;
}

void UIGroup::EnqueuePopup(ScreenUI* popup) {
    if (!popup) return;
    m_QueuePopup.push_back(popup);
    TryShowNextPopup();
}

// Drops the waiting popups only; the one on screen keeps its listener and finishes normally.
void UIGroup::ClearQueuePopup() {
    m_QueuePopup.clear();
}

void UIGroup::TryShowNextPopup() {
    if (m_IsShowingPopup || m_QueuePopup.empty()) return;
    // Set before ShowScreen, so a popup enqueued while this one is opening just waits in the
    // queue.
    m_IsShowingPopup = true;
    m_CurrentPopup = m_QueuePopup.front();
    m_QueuePopup.pop_front();
    ScreenUI* popup = m_CurrentPopup;
    // The listener removes itself first, so a later hide of the same popup does not advance the
    // queue again. If that popup is also next in the queue, its new listener is added during this
    // raise and waits for the next one.
    m_CurrentPopupToken = popup->onHideDone.Add([this, popup] {
        popup->onHideDone.Remove(m_CurrentPopupToken);
        m_IsShowingPopup = false;
        m_CurrentPopup = nullptr;
        TryShowNextPopup();
    });
    ShowScreen(popup);
}

}  // namespace Tavo
