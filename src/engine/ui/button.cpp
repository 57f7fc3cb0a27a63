#include "engine/ui/button.h"

#include "engine/game_object.h"
#include "engine/transform.h"

namespace Engine::UI {
namespace {
std::function<void()>& ClickSound() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void Selectable::SetInteractable(bool value) {
    m_Interactable = value;
    if (!value) m_Pressed = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    if (!m_HaveBase) {
        if (targetGraphic) m_BaseColor = targetGraphic->color;
        m_HaveBase = true;
    }
    if (targetGraphic) {
        Color c = m_BaseColor;
        if (!m_Interactable) {
            float grey = (c.r + c.g + c.b) / 3.0f;
            c = {grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, grey * 0.8f + 0.12f, c.a};
        } else if (m_Pressed) {
            c = {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a};
        }
        targetGraphic->color = c;
    }
}

void Selectable::OnUIPointerDown(Vector2) {
    if (!m_Interactable) return;
    if (!m_Pressed) m_BaseScale = transform()->localScale();
    m_Pressed = true;
    transform()->SetLocalScale(m_BaseScale * 0.94f);
    ApplyLook();
}

void Selectable::OnUIPointerUp(Vector2, bool inside) {
    bool wasPressed = m_Pressed;
    m_Pressed = false;
    if (wasPressed) transform()->SetLocalScale(m_BaseScale);
    ApplyLook();
    if (wasPressed && inside && m_Interactable && isActiveAndEnabled()) OnClick();
}

void Button::SetClickSoundHook(std::function<void()> hook) {
    ClickSound() = std::move(hook);
}

void Button::OnClick() {
    if (ClickSound()) ClickSound()();
    Click();
}

void Button::Click() {
    // Copy: a listener may rewire this button.
    std::vector<Listener> listeners = m_Listeners;
    for (auto& l : listeners)
        if (l) l();
}

void Toggle::SetIsOn(bool on, bool notify) {
    bool changed = on != m_IsOn;
    m_IsOn = on;
    if (checkmark) checkmark->SetActive(on);
    if (changed && notify)
        for (auto& f : onValueChanged)
            if (f) f(on);
}

}  // namespace Engine::UI
