#pragma once
// Checks a level document before it is played or shipped: every broken rule is one
// issue with the JSON path of the offending value and what was expected. A document
// without errors always builds a playable definition; warnings point at content the
// game skips (an unknown colour or item kind) but can still play.

#include <string>
#include <string_view>
#include <vector>

namespace Tavo::Features::GamePlay {

enum class IssueSeverity { Error, Warning };

struct LevelIssue {
    IssueSeverity severity = IssueSeverity::Error;
    std::string level;    // how the level is named to people: "level 12 (level_012.json)"
    std::string path;     // "$.cell_container_data_collection[3].Index"
    std::string message;  // "expected a node index from 0 to 34 on the 5 x 7 board, found 40"

    // "error: level 12 (level_012.json): $.grid_size.x: expected …", one line.
    std::string ToString() const;
};

class LevelDocumentCheck {
public:
    static std::vector<LevelIssue> Check(std::string_view text, const std::string& level);
    static bool HasErrors(const std::vector<LevelIssue>& issues);
};

}  // namespace Tavo::Features::GamePlay
