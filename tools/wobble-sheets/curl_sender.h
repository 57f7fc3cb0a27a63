#pragma once
// Sends a prepared sheet request with a blocking libcurl call: only http and https,
// a time limit and a cap on the answer's size. The tool's own; the game never calls it.

#include "devtools/google_sheet_to_csv.h"

namespace WobbleSheets {

Tavo::Modules::SheetWebAnswer SendBlocking(const Tavo::Modules::SheetWebRequest& request);

}  // namespace WobbleSheets
