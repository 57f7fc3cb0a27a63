/*
 * Collects log lines into one shared state and paints them as a full-screen list while the viewer
 * is shown. Show hooks in a log listener and a drawer once and takes input from the game. Hide
 * clears the shown flag and gives input back but leaves both hooks in place, so lines are still
 * collected while nothing is drawn. A runtime reset removes the hooks and empties the state.
 */
#include "devtools/log_viewer.h"

#include <cmath>
#include <deque>

#include "engine/immediate_gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace Tavo::Modules {
namespace {
struct ViewerState {
    std::deque<std::string> lines;
    bool shown = false;
    // Handles of the two hooks; 0 means not hooked in, which is what Show tests.
    int listener = 0;
    int drawer = 0;
    float scroll = 1e9f;  // starts at the newest line
};
ViewerState& S() {
    static ViewerState s;
    return s;
}

void Draw(Engine::ImmediateGui& gui) {
    ViewerState& s = S();
    const Engine::Vector2 size = gui.ScreenSize();
    const float font = std::floor(size.x / 36.0f);
    gui.SetFontSize(font);
    gui.Box({0, 0, size.x, size.y}, Engine::Color{0, 0, 0, 0.8f});
    if (gui.Button({10, 10, 8 * font, 2 * font}, "Close", "log-close")) LogViewer::Hide();
    const float row = 1.3f * font;
    gui.BeginScrollView({0, 3 * font, size.x, size.y - 3 * font}, "log-lines",
                        static_cast<float>(s.lines.size()) * row, s.scroll, 0.04f * size.x);
    float y = 0.0f;
    for (const std::string& line : s.lines) {
        // The listener's mark is matched at position 0 only, so an "E " further inside a message
        // colours nothing.
        const bool error = line.rfind("E ", 0) == 0;
        const bool warning = line.rfind("W ", 0) == 0;
        gui.Label({6, y, size.x - 12, row}, line,
                  error     ? Engine::Color{1, 0.4f, 0.4f, 1}
                  : warning ? Engine::Color{1, 0.85f, 0.3f, 1}
                            : Engine::Color{1, 1, 1, 1});
        y += row;
    }
    gui.EndScrollView();
}
}  // namespace

void LogViewer::Show() {
    ViewerState& s = S();
    s.shown = true;
    s.scroll = 1e9f;
    if (!s.listener)
        s.listener = Engine::Debug::AddListener([](Engine::LogType type, const std::string& text) {
            const char* mark = type == Engine::LogType::Error     ? "E "
                               : type == Engine::LogType::Warning ? "W "
                                                                  : "I ";
            S().lines.push_back(mark + text);
            // Trimmed after the push: the 301st line drops the oldest.
            if (S().lines.size() > kMaxLines) S().lines.pop_front();
        });
    if (!s.drawer) s.drawer = Engine::ImmediateGuiDrawers::Add(Draw, [] { return S().shown; });
    // A static initialiser runs once per process, so repeated Shows add a single reset hook.
    static const bool resetHook = [] {
        Engine::Runtime::AddResetHook([] {
            if (S().listener) Engine::Debug::RemoveListener(S().listener);
            if (S().drawer) Engine::ImmediateGuiDrawers::Remove(S().drawer);
            // The zeroed handles make the next Show hook in again; the removals need the old ones,
            // so they come first.
            S() = ViewerState{};
        });
        return true;
    }();
    (void)resetHook;
    // The viewer covers the game: presses on it are its own.
    Engine::Input::SetGameInputEnabled(false);
}

void LogViewer::Hide() {
    // Without this, a Hide with no Show before it would switch on input that something else had
    // switched off.
    if (!S().shown) return;
    S().shown = false;
    Engine::Input::SetGameInputEnabled(true);
}

bool LogViewer::IsShown() {
    return S().shown;
}

std::vector<std::string> LogViewer::Lines() {
    return {S().lines.begin(), S().lines.end()};
}

}  // namespace Tavo::Modules
