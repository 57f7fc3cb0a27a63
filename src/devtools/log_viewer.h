#pragma once
// LogViewer: the in-game log viewer the panel opens ("Show Reporter"): the latest
// log lines over the game, newest at the bottom, with a Close button. It listens to
// the log from the first Show on.

#include <string>
#include <vector>

namespace Tavo::Modules {

class LogViewer {
public:
    static constexpr std::size_t kMaxLines = 300;
    static void Show();
    static void Hide();
    static bool IsShown();
    // The kept lines, oldest first.
    static std::vector<std::string> Lines();
};

}  // namespace Tavo::Modules
