#pragma once
// LevelEditorView: the level editor's window over the game, opened from the
// developer panel's "Level Editor" entry on the level played. It draws the
// LevelEditor model: the board to click-paint with the brush (a jelly colour, a
// candy or nothing per quarter; or a container kind with its level per cell), the
// size, moves, objectives, weights and predefined spawns, the live lint list,
// another level to open by number, and "Test Play", "Save", "Revert" and "Close".
// While it shows, presses are its own: neither the game nor the panel's corner
// gesture hears them. Clicks act at the next update, never inside drawing;
// headless runs call the same operations.
//   lifecycle   Awake adds the drawer; OnDestroy removes it
//   window      Show / Hide and the buttons' operations
//   brush       what a click on a quarter or a cell does
//   drawing     header, brush, board, fields, lint

#include <functional>
#include <string>
#include <vector>

#include "devtools/level_editor.h"
#include "engine/component.h"
#include "engine/math.h"

namespace Engine {
class ImmediateGui;
struct GuiRect;
}  // namespace Engine

namespace Tavo::Modules {

class LevelEditorView : public Engine::Behaviour {
public:
    // Contract: once, when first active; registers the window's drawer.
    void Awake() override;
    // Contract: every frame; runs the clicks of the last drawn frame.
    void Update() override;
    // Contract: the window goes; its drawer goes and the game gets its input back.
    void OnDestroy() override;

    // --- window ---
    // Shows the window on the player's level number `levelNumber`; edits in progress
    // on that level are kept. False with the reason when the level cannot be opened.
    bool Show(int levelNumber, std::string* error = nullptr);
    void Hide();
    bool IsVisible() const { return m_Shown; }
    // True while any editor window shows (the game's input stays off meanwhile).
    static bool IsShown();
    LevelEditor& Model() { return m_Editor; }
    // What the last test play or save said ("Saved to …", "Not saved: error: …").
    const std::string& Status() const { return m_Status; }
    // "Open": the level with this number; with unsaved edits only when asked twice
    // in a row for the same level.
    bool OpenOther(int levelNumber);
    // "Test Play": plays the edit at once and hides the window (reopen it from the
    // panel to go on editing). "Save": writes it, or shows why not.
    bool TestPlay();
    bool Save();

    // --- brush ---
    struct Brush {
        enum class Mode { Quarter, Container };
        Mode mode = Mode::Quarter;
        QuarterPaint paint = QuarterPaint::Jelly("Color1");
        ContainerKind kind = ContainerKind::Frozen;  // what a click sets in Container mode
        int level = 1;
    };
    Brush brush;
    // A click on quarter (qx, qy) of the cell: paints the quarter, or sets the cell's
    // container in Container mode.
    void ClickCell(int column, int row, int qx, int qy);
    void ClickSpawn(std::size_t index, int qx, int qy);

private:
    void Draw(Engine::ImmediateGui& gui);
    float DrawHeader(Engine::ImmediateGui& gui, float y);
    float DrawBrush(Engine::ImmediateGui& gui, float y);
    float DrawBoard(Engine::ImmediateGui& gui, float y, float maxHeight);
    float DrawMoves(Engine::ImmediateGui& gui, float y);
    float DrawDetails(Engine::ImmediateGui& gui, float y);
    void DrawContainer(Engine::ImmediateGui& gui, const Engine::GuiRect& rect,
                       const ContainerView& view, const std::string& id,
                       std::function<void(int qx, int qy)> onClick);
    float DrawWrapped(Engine::ImmediateGui& gui, float x, float y, float width,
                      const std::string& text, Engine::Color color, int maxLines = 0);
    void Queue(std::function<void()> action) { m_Pending.push_back(std::move(action)); }

    LevelEditor m_Editor;
    bool m_Shown = false;
    int m_Drawer = 0;
    std::string m_Status;
    std::vector<std::function<void()>> m_Pending;
    int m_OpenNumber = 1;   // the number in the header's level field
    int m_ConfirmOpen = 0;  // the level a press of Open would drop unsaved edits for
    float m_Scroll = 0.0f;
    float m_DetailsHeight = 0.0f;
    float m_Font = 16.0f;
    float m_Row = 32.0f;
};

}  // namespace Tavo::Modules
