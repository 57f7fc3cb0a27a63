#pragma once
// The {"editor": …} actions of a scenario: drive the developer panel's level editor
// headless, as its window's clicks do.

#include <string>

#include "board_json.h"

namespace WobbleScenario {

// Runs one editor action; false with the reason when it cannot be carried out (a
// refused save or test play included). `report` gets the editor's state afterwards
// (status, dirty flag, lint issues) as a {"type":"editor"} line.
bool RunEditorAction(const Json& action, Json& report, std::string& why);

}  // namespace WobbleScenario
