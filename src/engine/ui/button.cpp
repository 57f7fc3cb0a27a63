/*
 * Turns the pointer calls a widget receives into a pressed look and a click. Pointer down stores
 * the scale, shrinks the widget and tints it; pointer up undoes that and calls OnClick only if the
 * press began here, ended inside and the widget can still take it. A button's click plays the
 * shared sound hook and then its listeners, while a toggle's click flips its state.
 */
#include "engine/ui/button.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/image.h"

namespace Engine::UI {
namespace {
std::function<void()>& ClickSound() {
    // One hook for the whole process, built on first use; it stays empty until the game sets one.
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
    auto* image = dynamic_cast<Image*>(targetGraphic);
    // The base colours are read once, before the first tint. Later looks start from them, so
    // repeated presses don't darken the graphic further each time.
    if (!m_HaveBase) {
        if (targetGraphic) m_BaseColor = targetGraphic->color;
        if (image) m_BaseTopColor = image->topColor;
        m_HaveBase = true;
    }
    const auto look = [this](Color c) -> Color {
        if (!m_Interactable) {
            // For example (1, 0.5, 0) averages to 0.5 and becomes (0.5, 0.5, 0.52), a faintly blue
            // grey; alpha is kept.
            float grey = (c.r + c.g + c.b) / 3.0f;
            return {grey * 0.8f + 0.1f, grey * 0.8f + 0.1f, grey * 0.8f + 0.12f, c.a};
        }
        if (m_Pressed) return {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a};
        return c;
    };
    if (targetGraphic) targetGraphic->color = look(m_BaseColor);
    // The top band follows, or a greyed button keeps a coloured gloss.
    if (image && m_BaseTopColor.a > 0) image->topColor = look(m_BaseTopColor);
}

void Selectable::OnUIPointerDown(Vector2) {
    if (!m_Interactable) return;
    // A second press without a release must not take the shrunken scale as the base.
    if (!m_Pressed) m_BaseScale = transform()->localScale();
    m_Pressed = true;
    transform()->SetLocalScale(m_BaseScale * 0.94f);
    ApplyLook();
}

void Selectable::OnUIPointerUp(Vector2, bool inside) {
    // Kept aside because the look needs the flag cleared, while the click below still depends on
    // it.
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
    // Setting the current value again still refreshes the checkmark but notifies nobody.
    bool changed = on != m_IsOn;
    m_IsOn = on;
    if (checkmark) checkmark->SetActive(on);
    if (changed && notify)
        for (auto& f : onValueChanged)
            if (f) f(on);
}

}  // namespace Engine::UI
