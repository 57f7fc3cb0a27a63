#pragma once
// Selectable widgets that take presses routed by the canvas.
//   Button   pressed look (shrinks and darkens), disabled look, onClick listeners,
//            a process-wide click-sound hook
//   Toggle   on/off state with a check graphic and a value-changed notice

#include <functional>
#include <vector>

#include "engine/ui/graphic.h"

namespace Engine::UI {

class Image;

class Selectable : public Behaviour, public IPointerHandler {
public:
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool value);
    bool isPressed() const { return m_Pressed; }
    // The graphic that shows the state (tinted darker pressed, greyed disabled).
    Graphic* targetGraphic = nullptr;

    bool WantsPointer() const override { return m_Interactable && isActiveAndEnabled(); }
    void OnUIPointerDown(Vector2) override;
    void OnUIDrag(Vector2, Vector2) override {}
    void OnUIPointerUp(Vector2, bool inside) override;

    // Contract: a press began and ended on this widget while it was interactable.
    virtual void OnClick() = 0;

protected:
    void ApplyLook();

private:
    bool m_Interactable = true;
    bool m_Pressed = false;
    Color m_BaseColor = Color::white();
    Color m_BaseTopColor = Color::clear();  // an Image's lighter top band, looked alike
    bool m_HaveBase = false;
    Vector3 m_BaseScale = Vector3::one();
};

class Button : public Selectable {
public:
    using Listener = std::function<void()>;
    void AddListener(Listener listener) { m_Listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_Listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_Listeners.size()); }
    // Runs the listeners as a click would (tests, autoplay, keyboard).
    void Click();

    void OnClick() override;

    // Called for every click of every button (the game plays its click sound here).
    static void SetClickSoundHook(std::function<void()> hook);

private:
    std::vector<Listener> m_Listeners;
};

class Toggle : public Selectable {
public:
    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on, bool notify = true);
    // Shown while on.
    GameObject* checkmark = nullptr;
    std::vector<std::function<void(bool)>> onValueChanged;

    void OnClick() override { SetIsOn(!m_IsOn); }

private:
    bool m_IsOn = false;
};

}  // namespace Engine::UI
