/*
 * Keeps a screen's shown and focused flags in step with its game object and tells listeners about
 * each change. Show and Hide set the flags first, then hand the object to EffectUI, whose callback
 * raises the done notification; SetActive switches the object directly. Buttons listed as hide or
 * disable on click are switched off by their own listener, and the next Show brings them back.
 */
#include "screens/screen_ui.h"

#include <algorithm>
#include <typeinfo>

#include "engine/game_object.h"
#include "framework/pool.h"
#include "screens/effect_ui.h"

namespace Tavo {
namespace {
bool Contains(const std::vector<Engine::UI::Button*>& list, Engine::UI::Button* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}
}  // namespace

// Replaces earlier listeners, so binding a button twice leaves just the latest action; a null
// button is ignored.
void ScreenBehaviour::SetEvent(Engine::UI::Button* button, std::function<void()> action) {
    if (!button) return;
    button->RemoveAllListeners();
    button->AddListener(std::move(action));
}

void ScreenUI::LocateScreen() {
    // typeid(*this) yields the derived type at run time, so each screen class gets its own Pool
    // entry.
    Pool::Set(typeid(*this), this);
    // Taken from the object, so a screen built inactive starts hidden and its first Show is not
    // skipped.
    IsShow = gameObject()->activeSelf();
}

void ScreenUI::RestoreButtons() {
    for (auto* b : listButtonHideOnClick)
        if (b) b->gameObject()->SetActive(true);
    for (auto* b : listButtonDisableOnClick)
        if (b) b->SetInteractable(true);
}

void ScreenUI::Show() {
    if (IsShow) return;
    // Set before the transition starts, so a second Show during it returns early.
    IsShow = true;
    IsFocus = true;
    RestoreButtons();
    EffectUI::DoShowHide(gameObject(), true, [this](bool) { onShowDone.Invoke(); });
    onShow.Invoke();
    onHaveFocus.Invoke(true);
}

void ScreenUI::Hide() {
    if (!IsShow) return;
    IsShow = false;
    IsFocus = false;
    EffectUI::DoShowHide(gameObject(), false, [this](bool) { onHideDone.Invoke(); });
    onHide.Invoke();
    onLostFocus.Invoke(true);
}

void ScreenUI::SetActive(bool isActive) {
    // No early return here: repeating the same state raises the notifications again.
    IsShow = isActive;
    IsFocus = isActive;
    gameObject()->SetActive(isActive);
    if (isActive) {
        onShowDone.Invoke();
        onShow.Invoke();
        onHaveFocus.Invoke(false);
    } else {
        onHideDone.Invoke();
        onHide.Invoke();
        onLostFocus.Invoke(false);
    }
}

void ScreenUI::LostFocus() {
    if (!IsFocus) return;
    IsFocus = false;
    onLostFocus.Invoke(false);
}

void ScreenUI::HaveFocus() {
    if (IsFocus) return;
    IsFocus = true;
    onHaveFocus.Invoke(false);
}

void ScreenUI::SetEvent(Engine::UI::Button* button, std::function<void()> action) {
    if (!button) return;
    button->RemoveAllListeners();
    // RemoveAllListeners also dropped the hiding listener, so it is added back ahead of the
    // action.
    if (Contains(listButtonHideOnClick, button))
        button->AddListener([button] { button->gameObject()->SetActive(false); });
    if (Contains(listButtonDisableOnClick, button))
        button->AddListener([button] { button->SetInteractable(false); });
    button->AddListener(std::move(action));
}

void ScreenUI::AddButtonHideOnClick(Engine::UI::Button* button, std::function<void()> action) {
    if (!button) return;
    // Listing the button lets RestoreButtons and a later SetEvent find it; unlike SetEvent,
    // existing listeners stay.
    listButtonHideOnClick.push_back(button);
    button->AddListener([button] { button->gameObject()->SetActive(false); });
    button->AddListener(std::move(action));
}

void ScreenUI::AddButtonDisableOnClick(Engine::UI::Button* button, std::function<void()> action) {
    if (!button) return;
    listButtonDisableOnClick.push_back(button);
    button->AddListener([button] { button->SetInteractable(false); });
    button->AddListener(std::move(action));
}

}  // namespace Tavo
