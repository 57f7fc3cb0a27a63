#pragma once
// The developer panel as a scene behaviour: it owns the gesture and state machine
// (CheatCode) and the entry list (CheatCodeEntries), feeds the pointer's releases
// to the gesture, draws the open panel with the engine's immediate-mode facility
// and keeps every press on it away from the game. Entry actions run at the start
// of the next frame's update, never inside drawing.
//   lifecycle       Awake builds the panel from its settings; OnDestroy unhooks
//   entries         the entry list and object-field entries
//   running         RunEntry: what a tap on an entry does, also for headless runs
//   drawing         the code screen and the entry list

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "devtools/cheat_code.h"
#include "devtools/cheat_code_entries.h"
#include "engine/component.h"

namespace Engine {
class ImmediateGui;
}

namespace Tavo::Modules {

// A public field of an object shown in the panel (bool, int, long, float, double
// or string), by name and address.
struct ObjectField {
    std::string name;
    std::variant<bool*, int*, long*, float*, double*, std::string*> value;
};

class CheatCodeView : public Engine::Behaviour {
public:
    // Settings and device hooks the panel is built with (before Awake).
    CheatCodeConfig config;
    CheatCodeDevice device;

    // Contract: once, when first active; builds the gesture with the settings.
    void Awake() override;
    // Contract: every frame; runs queued entry actions, then feeds the releases.
    void Update() override;
    // Contract: the panel goes; its drawer and input block go with it.
    void OnDestroy() override;

    CheatCode& Panel() { return *m_CheatCode; }
    // The process-wide entry list (other parts add their entries to it too).
    CheatCodeEntries& Entries() { return CheatCodeEntries::Shared(); }

    // Adds the toggle button of `className` and one entry per field (see ObjectField).
    // `isAlive` (if given) tells whether the fields' object still exists: an entry of
    // a gone object fails instead of writing.
    void AddCheatCodeFromObject(const std::string& className, std::vector<ObjectField> fields,
                                std::function<void()> onChange, std::function<bool()> isAlive = {});

    // What a tap on the entry with this text does: a button runs its action; an
    // input entry reads its inputs as they are; a dropdown entry picks `option`
    // (given) and runs. False when no entry has that text or the option is unknown.
    // A failing action (a number that does not parse) is logged and changes nothing.
    bool RunEntry(const std::string& buttonText, const std::optional<std::string>& option = {},
                  const std::vector<std::string>& inputs = {});

    // The six-digit code of today, for the tools that print it.
    std::string TodaysCode() const;

private:
    void Draw(Engine::ImmediateGui& gui);
    void DrawPasswordInput(Engine::ImmediateGui& gui, float top);
    void DrawEntries(Engine::ImmediateGui& gui, float top);
    void DrawEntry(Engine::ImmediateGui& gui, CheatCodeParam& entry, std::size_t index, float y,
                   float w, float rowHeight);
    void Queue(std::function<void()> action);
    void Run(CheatCodeParam& entry);

    std::unique_ptr<CheatCode> m_CheatCode;
    std::vector<std::function<void()>> m_Pending;
    int m_Drawer = 0;
    float m_ScrollviewVector2 = 0.0f;
    std::string m_InputSearchString;
    std::string m_PasswordField;
};

}  // namespace Tavo::Modules
