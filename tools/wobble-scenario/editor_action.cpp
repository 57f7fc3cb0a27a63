/*
 * Carries out one scenario action on the level editor and reports how the editor stands
 * afterwards. RunEditorAction finds the view through the module controller, hands the action to
 * Run, then reads the report from the view and its model whether or not Run succeeded. Run tests
 * the known keys in a fixed order and acts on the first that matches, after checking the shape of
 * its numbers. A refusal travels back as false with the reason in `why`, so the caller decides
 * what it means for the run.
 */
#include "editor_action.h"

#include "devtools/level_editor_view.h"
#include "devtools/module_controller.h"

namespace WobbleScenario {

using Tavo::Modules::ContainerKind;
using Tavo::Modules::LevelEditorView;
using Tavo::Modules::QuarterPaint;

namespace {

// Goes by how the number is stored, so 3 passes and 3.0 does not, unlike WholeNumber in main.cpp.
bool Whole(const Json& j) {
    return j.is_number_integer();
}

// The exact length matters as much as the types: callers index the array right after this test.
bool Ints(const Json& j, std::size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (const Json& v : j)
        if (!Whole(v)) return false;
    return true;
}

// Two scenario words differ from the enum: "Clear" means Empty and "Iced" means Frozen. Other
// spellings, "Frozen" among them, give nullopt.
std::optional<ContainerKind> KindNamed(const std::string& name) {
    if (name == "Clear") return ContainerKind::Empty;
    if (name == "Normal") return ContainerKind::Normal;
    if (name == "Iced") return ContainerKind::Frozen;
    if (name == "Wooden") return ContainerKind::Wooden;
    return std::nullopt;
}

// Whether [column, row, ...] names a cell of the edited board; `why` says when not.
bool OnBoard(const Tavo::Modules::LevelEditor& editor, const Json& at, std::string& why) {
    // Needs at least two whole numbers in `at`, which callers check with Ints first. The upper
    // bounds are exclusive: a 6 x 8 board takes columns 0 to 5 and rows 0 to 7.
    const auto& size = editor.Document().grid_size;
    const int column = at[0].get<int>(), row = at[1].get<int>();
    if (column >= 0 && row >= 0 && column < size.x && row < size.y) return true;
    why = "cell [" + std::to_string(column) + ", " + std::to_string(row) + "] is outside the " +
          std::to_string(size.x) + " x " + std::to_string(size.y) + " board";
    return false;
}

bool Run(LevelEditorView& view, const Json& what, std::string& why) {
    auto& editor = view.Model();
    if (what == "testPlay") {
        if (view.TestPlay()) return true;
        why = view.Status();
        return false;
    }
    if (what == "close") {
        view.Hide();
        return true;
    }
    // The empty object is refused here because the last message reads the first key, which must
    // exist.
    if (!what.is_object() || what.empty()) {
        why = "\"editor\" takes \"testPlay\", \"close\" or an object (see --help)";
        return false;
    }
    // Stands ahead of the IsOpen test, as it is the one object action that works without an open
    // level.
    if (what.contains("open")) {
        if (!Whole(what["open"])) {
            why = "\"open\" takes a level number";
            return false;
        }
        return view.Show(what["open"].get<int>(), &why);
    }
    if (!editor.IsOpen()) {
        why = "no level is open in the editor: open one first";
        return false;
    }
    if (what.contains("paint")) {
        if (!Ints(what["paint"], 4)) {
            why = "\"paint\" takes [column, row, qx, qy]";
            return false;
        }
        // Erasing passes this default value on unchanged. When several keys are given, a text
        // "colour" wins over "candy", and "candy" over "erase".
        QuarterPaint paint;
        if (what.contains("colour") && what["colour"].is_string())
            paint = QuarterPaint::Jelly(what["colour"].get<std::string>());
        else if (what.contains("candy") && what["candy"] == true)
            paint = QuarterPaint::Candy();
        else if (!(what.contains("erase") && what["erase"] == true)) {
            why = "\"paint\" needs \"colour\", \"candy\": true or \"erase\": true";
            return false;
        }
        const Json& at = what["paint"];
        if (!OnBoard(editor, at, why)) return false;
        // A cell is split into 2 x 2 quarters, so [3, 1, 0, 1] is fine and [3, 1, 2, 0] is
        // refused.
        if ((at[2] != 0 && at[2] != 1) || (at[3] != 0 && at[3] != 1)) {
            why = "\"paint\" takes quarters qx and qy of 0 or 1, found " + at.dump();
            return false;
        }
        editor.PaintQuarter(at[0].get<int>(), at[1].get<int>(), at[2].get<int>(), at[3].get<int>(),
                            paint);
        return true;
    }
    if (what.contains("cell")) {
        // The contains test must come first: operator[] on a const object has no defined result
        // for a key that is missing.
        auto kind = what.contains("kind") && what["kind"].is_string()
                        ? KindNamed(what["kind"].get<std::string>())
                        : std::nullopt;
        if (!Ints(what["cell"], 2) || !kind) {
            why = "\"cell\" takes [column, row] with \"kind\": Clear, Normal, Iced or Wooden";
            return false;
        }
        if (!OnBoard(editor, what["cell"], why)) return false;
        // The conditional yields a temporary Json, kept alive by the const reference. Without
        // "level" the value is 1.
        const Json& level = what.contains("level") ? what["level"] : Json(1);
        if (!Whole(level)) {
            why = "\"level\" takes a whole number";
            return false;
        }
        editor.SetCellKind(what["cell"][0].get<int>(), what["cell"][1].get<int>(), *kind,
                           level.get<int>());
        return true;
    }
    if (what.contains("moves")) {
        if (!Whole(what["moves"])) {
            why = "\"moves\" takes a whole number";
            return false;
        }
        editor.SetMoveCount(what["moves"].get<int>());
        return true;
    }
    if (what.contains("size")) {
        if (!Ints(what["size"], 2)) {
            why = "\"size\" takes [width, height]";
            return false;
        }
        editor.SetGridSize(what["size"][0].get<int>(), what["size"][1].get<int>());
        return true;
    }
    if (what.contains("save")) {
        if (!what["save"].is_string()) {
            why = "\"save\" takes a file name";
            return false;
        }
        const auto result = editor.SaveTo(what["save"].get<std::string>());
        if (result.saved) return true;
        why = result.message;
        return false;
    }
    why = "unknown editor action " + what.begin().key();
    return false;
}

}  // namespace

bool RunEditorAction(const Json& action, Json& report, std::string& why) {
    // Returning here leaves `report` just as the caller passed it.
    auto* modules = Tavo::Modules::ModuleController::instance;
    if (!modules || !modules->levelEditor) {
        why = "this scene has no level editor";
        return false;
    }
    LevelEditorView& view = *modules->levelEditor;
    // Must run before the report is built, so that the fields show the state after the action, a
    // refused one included.
    const bool ok = Run(view, action, why);
    const auto& editor = view.Model();
    report = {{"type", "editor"},
              {"level", editor.LevelNumber()},
              {"shown", view.IsVisible()},
              {"dirty", editor.IsDirty()},
              {"status", view.Status()}};
    Json issues = Json::array();
    for (const auto& issue : editor.Issues())
        issues.push_back(issue.ToString());
    report["issues"] = issues;
    return ok;
}

}  // namespace WobbleScenario
