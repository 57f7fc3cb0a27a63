#pragma once
// Reading what a developer typed into a panel entry's input field. A value that is
// not wholly a number throws std::invalid_argument naming it; the panel shows that
// text under the entry.

#include <string>

#include "devtools/cheat_code_entries.h"

namespace Tavo::Modules {

// The text of the entry's first input field (empty when it has none).
std::string InputText(const CheatCodeParam& entry);
// `text` read whole; otherwise throws "\"<text>\" is not <what>".
int ParseInt(const std::string& text, const std::string& what = "a whole number");
float ParseFloat(const std::string& text, const std::string& what = "a number");

}  // namespace Tavo::Modules
