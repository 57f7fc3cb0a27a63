/*
 * Draws the developer panel and turns taps on it into entry actions. Pointer releases go to the
 * CheatCode state machine, whose state decides whether Draw shows the code field, the entry list
 * or nothing. Entry actions and panel state changes are queued while drawing, and the next Update
 * runs them, entries by way of RunEntry and Run; edited input texts, scrolling and folding a
 * dropdown take effect at once. Queued taps carry the entry's text and look it up again, since the
 * list may have changed in between. Awake must come before Panel or any drawing, as it creates the
 * state machine.
 */
#include "devtools/cheat_code_view.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <stdexcept>

#include "devtools/level_editor_view.h"
#include "engine/camera.h"
#include "engine/charconv.h"
#include "engine/immediate_gui.h"
#include "engine/input.h"
#include "engine/log.h"

namespace Tavo::Modules {
namespace {

using Engine::Color;
using Engine::GuiRect;
using Engine::ImmediateGui;

const Color kWhite{1, 1, 1, 1};
const Color kCyan{0, 1, 1, 1};

template <class T>
std::string NumberText(T value) {
    char buffer[64];
    auto [end, error] = Engine::ToChars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The panel's fixed distances were laid out for a screen 1080 pixels wide.
float Scale(float w) {
    return w / 1080.0f;
}

// Turns the stored value into a string in place on first use and returns a reference into the
// std::any, so a text field can edit it directly. From then on the value is a string whatever it
// began as: an int 5 becomes "5". A type other than string, int, long, float or double becomes an
// empty text.
std::string& TextOf(InputParam& input) {
    if (auto* text = std::any_cast<std::string>(&input.value)) return *text;
    std::string shown;
    if (auto* i = std::any_cast<int>(&input.value))
        shown = std::to_string(*i);
    else if (auto* l = std::any_cast<long>(&input.value))
        shown = std::to_string(*l);
    else if (auto* f = std::any_cast<float>(&input.value))
        shown = NumberText(*f);
    else if (auto* d = std::any_cast<double>(&input.value))
        shown = NumberText(*d);
    input.value = shown;
    return *std::any_cast<std::string>(&input.value);
}

// Accepts one number with spaces around it and nothing else: " 12 " gives 12, while "12a", "1.5"
// for an int, an empty text and a value out of range all throw. The parse must reach the end of
// the trimmed text; the message quotes the text untrimmed.
template <class T>
T ParseNumber(const std::string& text, const std::string& what) {
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && *first == ' ')
        ++first;
    while (last > first && last[-1] == ' ')
        --last;
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
        result = Engine::FromChars(first, last, value);
    else
        result = std::from_chars(first, last, value);
    auto [end, error] = result;
    if (error != std::errc() || end != last || first == last)
        throw std::invalid_argument("\"" + text + "\" is not a number for " + what);
    return value;
}

// Reads the field through its pointer, so the object must exist at this moment. True and False are
// spelled as the toggle action later writes them on the entry.
std::string FieldText(const ObjectField& field) {
    return std::visit(
        [](auto* p) -> std::string {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>)
                return *p ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return *p;
            else if constexpr (std::is_floating_point_v<T>)
                return NumberText(*p);
            else
                return std::to_string(*p);
        },
        field.value);
}

}  // namespace

void CheatCodeView::Awake() {
    if (!device.setGameInputEnabled)
        device.setGameInputEnabled = [](bool on) { Engine::Input::SetGameInputEnabled(on); };
    m_CheatCode = std::make_unique<CheatCode>(config, device);
    m_Drawer = Engine::ImmediateGuiDrawers::Add(
        [this](ImmediateGui& gui) { Draw(gui); },
        [this] { return m_CheatCode && m_CheatCode->GetState() != ShowCheatCodeState::Hide; });
}

void CheatCodeView::OnDestroy() {
    if (m_Drawer) Engine::ImmediateGuiDrawers::Remove(m_Drawer);
    m_Drawer = 0;
    // Game input may be switched off while the panel is open; without this the game would stay
    // without input once the panel is gone.
    if (m_CheatCode && m_CheatCode->GetState() != ShowCheatCodeState::Hide)
        Engine::Input::SetGameInputEnabled(true);
}

void CheatCodeView::Update() {
    std::vector<std::function<void()>> pending;
    // Swapping first lets an action queue further work without changing the vector being walked;
    // that work waits for the next frame.
    pending.swap(m_Pending);
    for (auto& action : pending)
        action();
    // Presses on the level editor's window are the editor's, not corner taps.
    if (!m_CheatCode || LevelEditorView::IsShown()) return;
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    for (const Engine::PointerEvent& e : Engine::Input::pointerEvents())
        if (e.phase == Engine::PointerPhase::Up)
            m_CheatCode->OnPointerReleased(e.screenPosition.x, e.screenPosition.y, w, h);
}

std::string CheatCodeView::TodaysCode() const {
    return CheatCode::GetOTPPassword(config.otpOffset, std::chrono::system_clock::now());
}

// ---- entries ----

void CheatCodeView::AddCheatCodeFromObject(const std::string& className,
                                           std::vector<ObjectField> fields,
                                           std::function<void()> onChange,
                                           std::function<bool()> isAlive) {
    // The field actions call this before they touch a field's pointer. Without isAlive nothing is
    // checked, and the caller must keep the object alive as long as its entries. Run catches the
    // exception and logs it.
    auto check = [isAlive, className] {
        if (isAlive && !isAlive())
            throw std::runtime_error("the " + className + " object is gone; reopen the panel");
    };
    // The button's own text does not start with className + "/", so hiding the class leaves the
    // button in the list to bring the entries back.
    Entries().AddCheatCodeButton(
        "Toggle " + className + " Params", [className](CheatCodeParam& entry) {
            const bool shown = CheatCodeEntries::Shared().ToggleClassParam(className);
            entry.buttonText = "Toggle " + className + " Params: " + (shown ? "True" : "False");
        });
    for (const ObjectField& field : fields) {
        const std::string name = className + "/" + field.name;
        if (std::holds_alternative<bool*>(field.value)) {
            bool* flag = std::get<bool*>(field.value);
            Entries().AddCheatCodeButton(name + ": " + FieldText(field),
                                         [flag, name, onChange, check](CheatCodeParam& entry) {
                                             check();
                                             *flag = !*flag;
                                             entry.buttonText =
                                                 name + ": " + (*flag ? "True" : "False");
                                             if (onChange) onChange();
                                         });
            continue;
        }
        // Holds copies of the field and its name, because the fields vector ends with this call
        // while the action lives on in the list. A number that fails to parse throws before the
        // assignment, so the field keeps its value and onChange is not called.
        auto store = [field, name, onChange, check](CheatCodeParam& entry) {
            check();
            const std::string text = entry.inputParams.empty() ? "" : TextOf(entry.inputParams[0]);
            std::visit(
                [&](auto* p) {
                    using T = std::remove_pointer_t<decltype(p)>;
                    // Bool fields were handled above, but std::visit instantiates this lambda for
                    // each alternative, so bool still needs a path that compiles; here it does
                    // nothing.
                    if constexpr (std::is_same_v<T, std::string>)
                        *p = text;
                    else if constexpr (!std::is_same_v<T, bool>)
                        *p = ParseNumber<T>(text, name);
                },
                field.value);
            if (onChange) onChange();
        };
        Entries().AddCheatCodeButtonWithInput(name, store, {InputParam{"", FieldText(field)}});
    }
}

// ---- running ----

void CheatCodeView::Queue(std::function<void()> action) {
    m_Pending.push_back(std::move(action));
}

void CheatCodeView::Run(CheatCodeParam& entry) {
    if (!entry.action) return;
    // The entry may be replaced or removed by its own action: run a copy.
    CheatCodeParam copy = entry;
    // Taken before the action runs, because the entry reference may dangle afterwards. The old
    // text is also the key for finding the entry again, even when the action renamed its copy.
    const std::string text = entry.buttonText;
    try {
        copy.action(copy);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Cheat code \"" + text + "\" failed: " + e.what());
        return;
    }
    // Renames and selections made by the action show on the entry.
    if (CheatCodeParam* live = Entries().GetCheatCodeParam(text)) {
        live->buttonText = copy.buttonText;
        live->dropdownParam.value = copy.dropdownParam.value;
    }
}

// The option and inputs are stored on the entry before it runs, so the action sees them and the
// panel shows them afterwards. An unknown option returns before anything is changed; surplus
// inputs are ignored, and missing ones leave the later fields as they were.
bool CheatCodeView::RunEntry(const std::string& buttonText,
                             const std::optional<std::string>& option,
                             const std::vector<std::string>& inputs) {
    CheatCodeParam* entry = Entries().GetCheatCodeParam(buttonText);
    if (!entry) return false;
    if (option) {
        const auto& options = entry->dropdownParam.options;
        auto it = std::find(options.begin(), options.end(), *option);
        if (it == options.end()) return false;
        entry->dropdownParam.value = static_cast<int>(it - options.begin());
        entry->dropdownParam.isShowOption = false;
    }
    for (std::size_t i = 0; i < inputs.size() && i < entry->inputParams.size(); ++i)
        entry->inputParams[i].value = inputs[i];
    Run(*entry);
    return true;
}

// ---- drawing ----

void CheatCodeView::Draw(ImmediateGui& gui) {
    const Engine::Vector2 size = gui.ScreenSize();
    const float top = m_CheatCode->topOffset * size.y;
    gui.SetFontSize(std::floor(size.x / 27.0f));
    if (m_CheatCode->GetState() == ShowCheatCodeState::ShowPasswordInput)
        DrawPasswordInput(gui, top);
    else if (m_CheatCode->GetState() == ShowCheatCodeState::ShowCheatCode)
        DrawEntries(gui, top);
}

void CheatCodeView::DrawPasswordInput(ImmediateGui& gui, float top) {
    const Engine::Vector2 size = gui.ScreenSize();
    const float w = size.x, h = size.y;
    const float font = std::floor(w / 27.0f);
    const float buttonH = 2.0f * font;
    const float fieldH = std::max(buttonH, 300.0f * Scale(w));
    if (gui.Button({0, top + 0.25f * h, w, 0.75f * h}, "", "close-area", true))
        Queue([this] { m_CheatCode->SetCheatCodeState(ShowCheatCodeState::Hide); });
    const GuiRect field{w * 0.25f, top + 50.0f * Scale(w), w * 0.5f, fieldH};
    // The field is refilled from CheatCode at each draw, so the text held there is the one that
    // counts. An edit reaches it through the queue, ahead of a Send tapped in the same draw.
    m_PasswordField = m_CheatCode->PasswordInput();
    if (gui.TextField(field, "code", m_PasswordField)) {
        std::string typed = m_PasswordField;
        Queue([this, typed] { m_CheatCode->SetPasswordInput(typed); });
    }
    const float sendW = 10.0f * font;
    if (gui.Button({(w - sendW) * 0.5f, field.y + field.height + buttonH * 0.5f, sendW, buttonH},
                   "Send"))
        Queue([this] { m_CheatCode->SetCheatCodeState(ShowCheatCodeState::Hide); });
}

void CheatCodeView::DrawEntries(ImmediateGui& gui, float top) {
    const Engine::Vector2 size = gui.ScreenSize();
    const float w = size.x, h = size.y;
    const float k = Scale(w);
    const float font = std::floor(w / 27.0f);
    const float buttonW = 10.0f * font, buttonH = 2.0f * font;
    const float row = 1.2f * buttonH;
    gui.Box({0, 0, w, h}, Color{0, 0, 0, 0.5f});
    if (gui.Button({20.0f * k, top + 20.0f * k, buttonW, buttonH}, "Close"))
        Queue([this] { m_CheatCode->SetCheatCodeState(ShowCheatCodeState::Hide); });
    gui.Label({w - 470.0f * k, top + 20.0f * k, 150.0f * k, buttonH}, "Search", kWhite);
    gui.TextField({w - 320.0f * k, top + 20.0f * k, 300.0f * k, buttonH}, "search",
                  m_InputSearchString);

    const std::vector<std::size_t> shown = Entries().Search(m_InputSearchString);
    // Seven rows beyond the entries shown leave room to scroll the last one up. At width 1080 the
    // font is 40, a button 80 high and a row 96, so 3 entries give 10 rows, or 960.
    const float content = static_cast<float>(shown.size() + 7) * row;
    gui.BeginScrollView({0, top + 0.1f * h, w, 0.9f * h}, "entries", content, m_ScrollviewVector2,
                        0.05f * w);
    float y = 0.0f;
    for (std::size_t index : shown) {
        if (index >= Entries().List().size()) break;
        DrawEntry(gui, Entries().List()[index], index, y, w, buttonH);
        y += row;
    }
    gui.EndScrollView();
}

void CheatCodeView::DrawEntry(ImmediateGui& gui, CheatCodeParam& entry, std::size_t index, float y,
                              float w, float buttonH) {
    // The id follows the entry's place in the full list, not among the search results, so typing a
    // search does not change it.
    const std::string id = "entry" + std::to_string(index);
    const std::string text = entry.buttonText;
    switch (entry.type) {
        case CheatCodeType::Button: {
            const float bw = gui.TextWidth(text) + 50.0f;
            if (gui.Button({(w - bw) * 0.5f, y, bw, buttonH}, text, id))
                Queue([this, text] { RunEntry(text); });
            break;
        }
        case CheatCodeType::ButtonWithInputText: {
            const std::size_t count = entry.inputParams.size();
            // f is the right edge of the fields, with the button just beyond it. At width 1080 two
            // unlabelled inputs give f = 720 and each = min(360, 270) = 270, so they start at 180
            // and 450.
            const float f = count > 1 ? w * 2.0f / 3.0f : w * 0.5f;
            float labels = 0.0f;
            for (InputParam& input : entry.inputParams)
                if (!input.label.empty()) labels += gui.TextWidth(input.label + ": ");
            const float each =
                count ? std::min((f - labels) / static_cast<float>(count), w / 4.0f) : 0.0f;
            float x = f;
            // Goes from the last input to the first, placing each field and then its label
            // leftwards from f. The decrement inside the test lets the unsigned index stop after
            // 0.
            for (std::size_t i = count; i-- > 0;) {
                InputParam& input = entry.inputParams[i];
                x -= each;
                gui.TextField({x, y, each, buttonH}, id + "-in" + std::to_string(i), TextOf(input));
                if (!input.label.empty()) {
                    const float lw = gui.TextWidth(input.label + ": ");
                    x -= lw;
                    gui.Label({x, y, lw, buttonH}, input.label + ": ", kWhite);
                }
            }
            const float bw = gui.TextWidth(text) + 50.0f;
            if (gui.Button({f + 10.0f, y, bw, buttonH}, text, id))
                Queue([this, text] { RunEntry(text); });
            break;
        }
        case CheatCodeType::ButtonWithDropdown: {
            DropdownParam& drop = entry.dropdownParam;
            const float labelW = gui.TextWidth(text + ": ");
            gui.Label({0.5f * w - labelW, y, labelW, buttonH}, text + ": ", kWhite);
            float widest = 0.0f;
            for (const std::string& option : drop.options)
                widest = std::max(
                    widest, gui.TextWidth(drop.options.size() > 10 ? option + "000" : option));
            // std::clamp needs a low bound not above the high one, which the inner min ensures. At
            // width 1080 the bounds are 240 and 486, so a widest text of 100 gives 120, raised to
            // 240.
            const float bw =
                std::clamp(widest + 20.0f, std::min(3.0f * buttonH, 0.45f * w), 0.45f * w);
            const std::string caption = drop.isShowOption ? "Close" : drop.selected();
            if (gui.Button({0.5f * w, y, bw, buttonH}, caption, id))
                drop.isShowOption = !drop.isShowOption;
            if (!drop.isShowOption) break;
            const float optionH = 0.9f * buttonH;
            // At most ten options are visible and the rest scroll: at width 1080 an option is 72
            // high, so 25 options give a view of 720 over a content of 1800.
            const float rows = static_cast<float>(std::min<std::size_t>(drop.options.size(), 10));
            gui.BeginScrollView({0.5f * w, y + buttonH, bw, rows * optionH}, id + "-options",
                                static_cast<float>(drop.options.size()) * optionH,
                                drop.scrollViewVector, 0.03f * w);
            for (std::size_t i = 0; i < drop.options.size(); ++i) {
                const std::string& option = drop.options[i];
                const bool selected = static_cast<int>(i) == drop.value;
                if (gui.Button({0, static_cast<float>(i) * optionH, bw, optionH}, option,
                               id + "-opt" + std::to_string(i), false, selected ? kCyan : kWhite)) {
                    // The loop goes on after a tap, so EndScrollView still closes the view. The
                    // option travels as text, and RunEntry picks the first option equal to it.
                    drop.isShowOption = false;
                    Queue([this, text, option] { RunEntry(text, option); });
                }
            }
            gui.EndScrollView();
            break;
        }
    }
}

}  // namespace Tavo::Modules
