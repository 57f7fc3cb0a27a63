#pragma once
// Checks a level document before it is played or shipped: every broken rule is one
// issue with the JSON path of the offending value and what was expected. Errors are
// only what no board can be built from (a missing required key, a cell off the
// board, a colour listed twice, a container whose first item names nothing, a
// quarter outside its container, a board past the size cap): the game refuses those
// and nothing else. Warnings are the designers' rules (`wobble-levels lint` shows
// them): content the game skips or plays oddly (no moves, a start container in the
// hidden row, an objective the level can never meet), which still plays as written.

#include <cstddef>
#include <functional>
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

class NormalLevelData;
class LevelObjective;

class LevelDocumentCheck {
public:
    static std::vector<LevelIssue> Check(std::string_view text, const std::string& level);
    static bool HasErrors(const std::vector<LevelIssue>& issues);

    // Objectives that the level's content can never satisfy: more iced containers or
    // wooden boxes than the board and the spawn list hold, candies where none can
    // appear, a colour that never spawns. `objectivePath(i)` names objective i.
    static void CheckReachable(const std::vector<LevelObjective>& objectives,
                               const NormalLevelData& level, const std::string& label,
                               const std::function<std::string(std::size_t)>& objectivePath,
                               std::vector<LevelIssue>& out);
};

// What a level can offer its objectives.
struct LevelContent {
    int icedContainers = 0;
    int woodenBoxes = 0;
    bool candies = false;      // on the board, in the spawn list or among generated items
    std::vector<int> colours;  // jelly colours that can appear, by value
};
LevelContent CountLevelContent(const NormalLevelData& level);
// One issue message per unreachable objective, "" when it can be reached.
std::string UnreachableObjective(const LevelObjective& objective, const LevelContent& content);

}  // namespace Tavo::Features::GamePlay
