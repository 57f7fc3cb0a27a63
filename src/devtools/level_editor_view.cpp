/*
 * Draws the level editor's window anew each frame from a LevelEditor model and turns its clicks
 * into changes to that model. Draw sets the font and row sizes the other drawing methods rely on,
 * then passes a y position down from section to section, each returning where the next one starts.
 * Fields edit local copies of the values, and a change is queued as an action that Update runs
 * later, so the document stays still while a frame reads it. A counter shared by all views decides
 * when the game may hear input again.
 */
#include "devtools/level_editor_view.h"

#include <algorithm>
#include <cmath>

#include "board/looks/material_config.h"
#include "devtools/cheat_code_view.h"
#include "devtools/log_viewer.h"
#include "devtools/module_controller.h"
#include "engine/immediate_gui.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "level_data/common_types.h"
#include "level_data/level_data.h"

namespace Tavo::Modules {
namespace {

using Engine::Color;
using Engine::GuiRect;
using Engine::ImmediateGui;
using Features::Common::JellyType;

const Color kWhite{1, 1, 1, 1};
const Color kError{1, 0.45f, 0.45f, 1};
const Color kWarning{1, 0.85f, 0.3f, 1};
const Color kGood{0.5f, 1, 0.6f, 1};
const Color kFreeQuarter{0.22f, 0.24f, 0.3f, 1};
const Color kIce{0.6f, 0.85f, 1, 1};
const Color kWood{0.55f, 0.36f, 0.18f, 1};
const Color kCandy{1, 0.55f, 0.8f, 1};

int g_Shown = 0;  // editor windows showing
// Used twice in DrawHeader: as the line limit of the status text and for the height kept free for
// it.
constexpr int kStatusLines = 3;

// The position in this list is the index the objective's Choice works with, so the order here is
// the order shown.
const std::vector<std::string>& ObjectiveTypes() {
    static const std::vector<std::string> types = {"JELLY", "CANDY", "ICED_CONTAINER", "WOODEN_BOX",
                                                   "RAINBOW_JELLY"};
    return types;
}

// The brush's tools for whole cells, after "Quarters" (painting quarters); in the
// order of ContainerKind.
const std::vector<std::string>& ToolNames() {
    // The entry at index n stands for container kind n - 1. DrawBrush converts both ways, so a
    // change of order here must follow the enum.
    static const std::vector<std::string> names = {"Quarters", "Clear", "Normal", "Iced", "Wooden"};
    return names;
}

// A name that does not parse gets the palette's Default colour, so a level with an unknown colour
// can still be drawn.
Color JellyColour(const std::string& colour) {
    auto type = Features::Common::ParseJellyType(colour);
    return MaterialConfig::PaletteColor(type.value_or(JellyType::Default));
}

Color QuarterColour(const QuarterPaint& paint) {
    switch (paint.kind) {
        case QuarterPaint::Kind::Jelly:
            return JellyColour(paint.colour);
        case QuarterPaint::Kind::Candy:
            return kCandy;
        // An empty quarter leaves the switch and gets the free colour below.
        case QuarterPaint::Kind::Empty:
            break;
    }
    return kFreeQuarter;
}

// Turns the game's input back on only when the developer panel, the log viewer and every editor
// window are all hidden. Hide calls it after lowering g_Shown, since IsShown reads that count.
void GiveBackGameInput() {
    const ModuleController* modules = ModuleController::instance;
    const bool panelOpen = modules && modules->cheatCode &&
                           modules->cheatCode->Panel().GetState() != ShowCheatCodeState::Hide;
    if (!panelOpen && !LogViewer::IsShown() && !LevelEditorView::IsShown())
        Engine::Input::SetGameInputEnabled(true);
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------

void LevelEditorView::Awake() {
    // A reset of the engine (tests, tools) forgets every window, shown or not.
    static const bool resetHook = [] {
        // The static initialiser runs once per process, so several views waking up still add a
        // single hook.
        Engine::Runtime::AddResetHook([] { g_Shown = 0; });
        return true;
    }();
    (void)resetHook;
    // Both callbacks capture this, so the drawer must be removed before the view dies; OnDestroy
    // does that. The second callback tells whether the window is showing.
    m_Drawer = Engine::ImmediateGuiDrawers::Add([this](ImmediateGui& gui) { Draw(gui); },
                                                [this] { return m_Shown; });
}

void LevelEditorView::Update() {
    std::vector<std::function<void()>> pending;
    // The list is swapped out first, so an action that queues another one does not change the
    // vector being walked; the new action waits for the next update.
    pending.swap(m_Pending);
    for (auto& action : pending)
        action();
}

void LevelEditorView::OnDestroy() {
    if (m_Drawer) Engine::ImmediateGuiDrawers::Remove(m_Drawer);
    // Zero stands for no drawer, so a second call does not remove it again.
    m_Drawer = 0;
    Hide();
}

// ---- window ----------------------------------------------------------------------

bool LevelEditorView::IsShown() {
    return g_Shown > 0;
}

bool LevelEditorView::Show(int levelNumber, std::string* error) {
    // Asking for the level that is already open skips this block, which keeps its edits, status
    // text and scroll position.
    if (!m_Editor.IsOpen() || m_Editor.LevelNumber() != levelNumber) {
        if (!m_Editor.Open(levelNumber, error)) return false;
        m_Status.clear();
        m_Scroll = 0.0f;
    }
    m_OpenNumber = m_Editor.LevelNumber();
    // A pending question about dropping edits does not outlive a new Show; Open has to ask again.
    m_ConfirmOpen = 0;
    // Counted only on the change from hidden to shown. Showing a visible window twice would
    // otherwise add two, while Hide takes away one.
    if (!m_Shown) ++g_Shown;
    m_Shown = true;
    // The window covers the game: presses on it are its own.
    Engine::Input::SetGameInputEnabled(false);
    return true;
}

void LevelEditorView::Hide() {
    // Makes a second Hide harmless to the count, as when OnDestroy follows a test play that
    // already hid the window.
    if (!m_Shown) return;
    m_Shown = false;
    --g_Shown;
    GiveBackGameInput();
}

namespace {
// A refusal as the window shows it: the title already names the level, so the
// lint's first error goes without it.
std::string Refusal(const char* what, const LevelEditor& editor, const std::string& why) {
    for (const LevelIssue& issue : editor.Issues())
        if (issue.severity == Features::GamePlay::IssueSeverity::Error)
            return std::string(what) + issue.path + ": " + issue.message;
    return why;
}
}  // namespace

bool LevelEditorView::OpenOther(int levelNumber) {
    // Unsaved edits go only on a second press for the same level.
    if (m_Editor.IsDirty() && m_ConfirmOpen != levelNumber) {
        // With unsaved edits, pressing Open for 7 stores 7 and refuses; pressing it for 7 again
        // goes on, while pressing it for 8 stores 8 and asks anew.
        m_ConfirmOpen = levelNumber;
        m_Status =
            "Not opened: " + m_Editor.Label() + " has unsaved edits; press Open again to drop them";
        return false;
    }
    // Cleared before the attempt, so a failed open also uses up the confirmation.
    m_ConfirmOpen = 0;
    std::string why;
    if (!m_Editor.Open(levelNumber, &why)) {
        m_Status = "Not opened: " + why;
        return false;
    }
    m_Status = "Opened " + m_Editor.Label();
    // The new level's details start at the top rather than at the old level's scroll offset.
    m_Scroll = 0.0f;
    return true;
}

bool LevelEditorView::TestPlay() {
    std::string why;
    if (!m_Editor.TestPlay(&why)) {
        // The window stays up after a refusal, so the reason can be read in the header.
        m_Status = Refusal("Not played: ", m_Editor, why);
        return false;
    }
    // Show does not clear the status when the same level is still open, so this line can still be
    // read when the window comes back.
    m_Status = "Test play of " + m_Editor.Label() + " (not saved)";
    Hide();
    return true;
}

bool LevelEditorView::Save() {
    const SaveResult result = m_Editor.Save();
    // Refusal puts "Not " at the front, which is what makes DrawHeader use the error colour.
    m_Status = result.saved ? result.message : Refusal("Not saved: ", m_Editor, result.message);
    return result.saved;
}

// ---- brush -----------------------------------------------------------------------

void LevelEditorView::ClickCell(int column, int row, int qx, int qy) {
    if (brush.mode == Brush::Mode::Quarter)
        m_Editor.PaintQuarter(column, row, qx, qy, brush.paint);
    else
        m_Editor.SetCellKind(column, row, brush.kind, brush.level);
}

// Follows the same rule as ClickCell, with a spawn's index in place of a board position.
void LevelEditorView::ClickSpawn(std::size_t index, int qx, int qy) {
    if (brush.mode == Brush::Mode::Quarter)
        m_Editor.PaintSpawnQuarter(index, qx, qy, brush.paint);
    else
        m_Editor.SetSpawnKind(index, brush.kind, brush.level);
}

// ---- drawing ---------------------------------------------------------------------

void LevelEditorView::Draw(ImmediateGui& gui) {
    const Engine::Vector2 size = gui.ScreenSize();
    // A screen 900 wide gives a font of 30 and rows of 60. Below 270 wide the size stops at 8.
    m_Font = std::max(8.0f, std::floor(size.x / 30.0f));
    m_Row = 2.0f * m_Font;
    gui.SetFontSize(m_Font);
    // Drawn first, so everything after it lies on top of this nearly opaque backdrop.
    gui.Box({0, 0, size.x, size.y}, Color{0.05f, 0.06f, 0.09f, 0.985f});
    float y = 0.3f * m_Font;
    y = DrawHeader(gui, y);
    y = DrawBrush(gui, y);
    // The board may take at most 36% of the screen's height, which leaves room for the scrolling
    // details below.
    y = DrawBoard(gui, y, 0.36f * size.y);
    y = DrawMoves(gui, y);
    const GuiRect rest{0, y, size.x, size.y - y};
    // The content's height is known only after it has been drawn, so the scroll view works with
    // the height measured in the last frame.
    gui.BeginScrollView(rest, "editor-details", m_DetailsHeight, m_Scroll, 0.03f * size.x);
    // Details start at 0 inside the scroll view, so the y returned is their height; one more row
    // leaves space at the end.
    m_DetailsHeight = DrawDetails(gui, 0.0f) + m_Row;
    gui.EndScrollView();
}

float LevelEditorView::DrawHeader(ImmediateGui& gui, float y) {
    const float w = gui.ScreenSize().x, pad = 0.4f * m_Font;
    // The level edited, and another one to open by its number.
    const float openW = 0.15f * w, numberW = 0.27f * w;
    // Four pads: one at each side of the window and one on each side of the number field.
    const float titleW = w - 4 * pad - openW - numberW;
    gui.Label({pad, y, titleW, m_Row}, m_Editor.Label() + (m_Editor.IsDirty() ? " *" : ""), kWhite);
    // The field changes this copy; the member follows when the queued action runs.
    int number = m_OpenNumber;
    if (gui.IntField({2 * pad + titleW, y, numberW, m_Row}, "editor-level", number, 1, 99999))
        Queue([this, number] { m_OpenNumber = number; });
    if (gui.Button({3 * pad + titleW + numberW, y, openW, m_Row}, "Open", "editor-open"))
        Queue([this] { OpenOther(m_OpenNumber); });
    y += m_Row;
    const char* captions[] = {"Test Play", "Save", "Revert", "Close"};
    // Four buttons need five gaps: two at the edges and three between them.
    const float bw = (w - 5 * pad) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        if (!gui.Button({pad + static_cast<float>(i) * (bw + pad), y, bw, m_Row}, captions[i],
                        std::string("editor-") + captions[i]))
            continue;
        switch (i) {
            case 0:
                Queue([this] { TestPlay(); });
                break;
            case 1:
                Queue([this] { Save(); });
                break;
            case 2:
                Queue([this] {
                    m_Editor.Revert();
                    m_Status = "Reverted to the document as opened";
                });
                break;
            default:
                Queue([this] { Hide(); });
        }
    }
    y += m_Row + pad;
    // Always as tall, so nothing below moves under the pointer when a message comes.
    if (!m_Status.empty()) {
        // Searching backwards from position 0 tests only the start of the text. Messages of
        // refusal must therefore begin with "Not " to be shown as errors.
        const bool bad = m_Status.rfind("Not ", 0) == 0;
        DrawWrapped(gui, pad, y, w - 2 * pad, m_Status, bad ? kError : kGood, kStatusLines);
    }
    return y + kStatusLines * 1.3f * m_Font + 0.3f * pad;
}

float LevelEditorView::DrawBrush(ImmediateGui& gui, float y) {
    const float w = gui.ScreenSize().x, pad = 0.4f * m_Font;
    const bool quarterMode = brush.mode == Brush::Mode::Quarter;
    // Two rows of the twenty colours, then rainbow, candy and erase.
    const float sw = (w - 2 * pad) / 11.0f;
    const float sh = 1.5f * m_Font;
    for (int i = 0; i < 21; ++i) {
        const int value = i + 1;
        const std::string name = Features::Common::JellyTypeName(static_cast<JellyType>(value));
        // For i = 20 this gives column 9 of the second row, so column 10 is left for the candy
        // swatch.
        const float x = pad + static_cast<float>(i % 11) * sw;
        const float top = y + static_cast<float>(i / 11) * (sh + 0.3f * pad);
        const QuarterPaint paint = QuarterPaint::Jelly(name);
        // No swatch is marked while a container tool is active, though the brush still remembers
        // its paint.
        const bool selected = quarterMode && brush.paint == paint;
        if (gui.Swatch({x + 1, top, sw - 2, sh}, "swatch" + std::to_string(value),
                       JellyColour(name), selected))
            Queue([this, paint] {
                brush.mode = Brush::Mode::Quarter;
                brush.paint = paint;
            });
        if (value == static_cast<int>(JellyType::Rainbow))
            gui.Label({x + 1, top, sw - 2, sh}, "R", Color{0, 0, 0, 1}, Engine::TextAlign::Center);
    }
    const float top = y + sh + 0.3f * pad;
    const float candyX = pad + 10.0f * sw;
    if (gui.Swatch({candyX + 1, top, sw - 2, sh}, "swatch-candy", kCandy,
                   quarterMode && brush.paint.kind == QuarterPaint::Kind::Candy))
        Queue([this] {
            brush.mode = Brush::Mode::Quarter;
            brush.paint = QuarterPaint::Candy();
        });
    gui.Label({candyX + 1, top, sw - 2, sh}, "$", Color{0, 0, 0, 1}, Engine::TextAlign::Center);
    y = top + sh + pad;

    // Erase, or a tool for whole cells with the level of its ice or wood.
    const float eraseW = 0.24f * w, toolLabel = 2.4f * m_Font, toolW = 0.3f * w;
    const float levelLabel = 2.8f * m_Font;
    if (gui.Button(
            {pad, y, eraseW, m_Row},
            quarterMode && brush.paint.kind == QuarterPaint::Kind::Empty ? "[Erase]" : "Erase",
            "brush-erase"))
        Queue([this] {
            brush.mode = Brush::Mode::Quarter;
            brush.paint = {};
        });
    float x = 2 * pad + eraseW;
    // Index 0 means painting quarters; a container kind sits one place after its enum value.
    int tool = quarterMode ? 0 : static_cast<int>(brush.kind) + 1;
    gui.Label({x, y, toolLabel, m_Row}, "Tool", kWhite);
    x += toolLabel;
    if (gui.Choice({x, y, toolW, m_Row}, "brush-tool", ToolNames(), tool))
        Queue([this, tool] {
            if (tool == 0) {
                brush.mode = Brush::Mode::Quarter;
                // Coming from Erase, the Quarters tool would go on erasing, so it takes up a
                // colour. Any other paint is kept from before.
                if (brush.paint.kind == QuarterPaint::Kind::Empty)
                    brush.paint = QuarterPaint::Jelly("Color1");
                return;
            }
            brush.mode = Brush::Mode::Container;
            // Undoes the shift by one made when the index was worked out above.
            brush.kind = static_cast<ContainerKind>(tool - 1);
        });
    x += toolW + pad;
    int level = brush.level;
    gui.Label({x, y, levelLabel, m_Row}, "level", kWhite);
    x += levelLabel;
    // The level is kept whatever tool is chosen, so it carries over from one kind to another.
    if (gui.IntField({x, y, w - pad - x, m_Row}, "brush-level", level, 1, 9, false))
        Queue([this, level] { brush.level = level; });
    return y + m_Row + pad;
}

// Draws one container as a square of two by two quarters, for board cells and spawns alike. The id
// must differ for each container in the window, since the quarters' button ids are built from it;
// onClick runs at the next update, not during the call.
void LevelEditorView::DrawContainer(ImmediateGui& gui, const GuiRect& r, const ContainerView& view,
                                    const std::string& id,
                                    std::function<void(int qx, int qy)> onClick) {
    // Three gaps go across: left, middle and right. A width of 100 gives gaps of 4 and quarters of
    // 44.
    const float gap = std::max(1.0f, r.width * 0.04f);
    const float qw = (r.width - 3 * gap) / 2.0f, qh = (r.height - 3 * gap) / 2.0f;
    Color back = Color{0.12f, 0.13f, 0.17f, 1};
    if (view.kind == ContainerKind::Frozen) back = kIce;
    if (view.kind == ContainerKind::Wooden) back = kWood;
    gui.Box(r, back);
    for (int q = 0; q < 4; ++q) {
        // Quarters are numbered from the bottom left, row by row: q = 2 gives qx 0 and qy 1, the
        // top left one.
        const int qx = q % 2, qy = q / 2;
        // Top quarters are drawn above the bottom ones.
        const GuiRect quarter{r.x + gap + static_cast<float>(qx) * (qw + gap),
                              r.y + gap + static_cast<float>(1 - qy) * (qh + gap), qw, qh};
        // A wooden container hides what is in its quarters, but the buttons below are still made,
        // so it can be clicked like the others.
        if (view.kind != ContainerKind::Wooden) {
            Color c = QuarterColour(view.quarters[q]);
            // Mixes 30% white into the colour, so the quarters look iced but can still be told
            // apart: a red of 0.22 becomes 0.454.
            if (view.kind == ContainerKind::Frozen)
                c = {c.r * 0.7f + 0.3f, c.g * 0.7f + 0.3f, c.b * 0.7f + 0.3f, 1};
            gui.Box(quarter, c);
            if (view.quarters[q].kind == QuarterPaint::Kind::Candy)
                gui.Label(quarter, "$", Color{0, 0, 0, 1}, Engine::TextAlign::Center);
        }
        if (gui.Button(quarter, "", id + "-q" + std::to_string(q), true))
            Queue([onClick, qx, qy] { onClick(qx, qy); });
    }
    // Drawn after the quarters, so the text lies over them.
    if (view.kind == ContainerKind::Frozen || view.kind == ContainerKind::Wooden)
        gui.Label(
            r, (view.kind == ContainerKind::Frozen ? "ICE " : "BOX ") + std::to_string(view.level),
            Color{0, 0, 0, 1}, Engine::TextAlign::Center);
}

float LevelEditorView::DrawBoard(ImmediateGui& gui, float y, float maxHeight) {
    const float w = gui.ScreenSize().x, pad = 0.4f * m_Font;
    const auto& grid = m_Editor.Document().grid_size;
    // The document may hold any size while it is being edited. The lower bound of 1 prevents a
    // division by zero below, and the upper one limits how many cells are drawn.
    const int width = std::clamp(grid.x, 1, Features::GamePlay::NormalLevelData::kMaxGridSide);
    const int height = std::clamp(grid.y, 1, Features::GamePlay::NormalLevelData::kMaxGridSide);
    // Cells are square, so the tighter direction decides. With 876 usable for 6 columns and 576
    // for 8 rows, the choice is between 146 and 72, and 72 wins.
    const float cell =
        std::min((w - 2 * pad) / static_cast<float>(width), maxHeight / static_cast<float>(height));
    const float left = (w - cell * static_cast<float>(width)) * 0.5f;
    // Row 0 is the bottom of the board, so the highest row is drawn first, at the top.
    for (int row = height - 1; row >= 0; --row) {
        const float top = y + static_cast<float>(height - 1 - row) * cell;
        for (int column = 0; column < width; ++column) {
            const GuiRect r{left + static_cast<float>(column) * cell + 1, top + 1, cell - 2,
                            cell - 2};
            DrawContainer(gui, r, m_Editor.Cell(column, row),
                          "cell" + std::to_string(column) + "_" + std::to_string(row),
                          [this, column, row](int qx, int qy) { ClickCell(column, row, qx, qy); });
        }
    }
    // The hidden top row: containers there lose the level at once.
    gui.Box({left, y, cell * static_cast<float>(width), cell}, Color{0, 0, 0, 0.35f});
    gui.Label({left, y, cell * static_cast<float>(width), cell}, "hidden row", Color{1, 1, 1, 0.6f},
              Engine::TextAlign::Center);
    return y + cell * static_cast<float>(height) + pad;
}

float LevelEditorView::DrawMoves(ImmediateGui& gui, float y) {
    const float w = gui.ScreenSize().x, pad = 0.4f * m_Font;
    const auto& doc = m_Editor.Document();
    const float label = 3.2f * m_Font, field = (w - 4 * pad - 2 * label) / 2.0f;
    // Size: steppers only, so no half-typed number removes containers on the way.
    int width = doc.grid_size.x, height = doc.grid_size.y;
    gui.Label({pad, y, label, m_Row}, "Width", kWhite);
    if (gui.IntField({pad + label, y, field, m_Row}, "grid-w", width, 1,
                     Features::GamePlay::NormalLevelData::kMaxGridSide, false))
        Queue([this, width] {
            // The other side is read from the document when the action runs, not when it is
            // queued, so changing width and height in one frame does not undo either of them.
            const int removed = m_Editor.SetGridSize(width, m_Editor.Document().grid_size.y);
            // The status changes only when containers were lost; an ordinary resize leaves the
            // last message in place.
            if (removed > 0)
                m_Status = "Removed " + std::to_string(removed) + " container(s) off the board";
        });
    gui.Label({3 * pad + label + field, y, label, m_Row}, "Height", kWhite);
    if (gui.IntField({3 * pad + 2 * label + field, y, field, m_Row}, "grid-h", height, 1,
                     Features::GamePlay::NormalLevelData::kMaxGridSide, false))
        Queue([this, height] {
            const int removed = m_Editor.SetGridSize(m_Editor.Document().grid_size.x, height);
            if (removed > 0)
                m_Status = "Removed " + std::to_string(removed) + " container(s) off the board";
        });
    y += m_Row + pad;
    // Pairs each field with the model's setter for it, so one loop can draw all three.
    struct MoveField {
        const char* caption;
        int value;
        void (LevelEditor::*set)(int);
    };
    const MoveField fields[] = {{"Moves", doc.move_count, &LevelEditor::SetMoveCount},
                                {"Min", doc.min_move_count, &LevelEditor::SetMinMoveCount},
                                {"Max", doc.max_move_count, &LevelEditor::SetMaxMoveCount}};
    const float third = (w - 2 * pad) / 3.0f, caption = 3.3f * m_Font;
    for (int i = 0; i < 3; ++i) {
        const float x = pad + static_cast<float>(i) * third;
        int value = fields[i].value;
        gui.Label({x, y, caption, m_Row}, fields[i].caption, kWhite);
        if (gui.IntField({x + caption, y, third - caption - pad, m_Row},
                         std::string("moves-") + fields[i].caption, value, 0,
                         Features::GamePlay::NormalLevelData::kMaxMoveCount))
            Queue([this, set = fields[i].set, value] { (m_Editor.*set)(value); });
    }
    return y + m_Row + pad;
}

// Fills each line with as many words as fit the width, draws the lines and returns the y below the
// last one. A maxLines of 0 means no limit.
float LevelEditorView::DrawWrapped(ImmediateGui& gui, float x, float y, float width,
                                   const std::string& text, Color color, int maxLines) {
    const float line = 1.3f * m_Font;
    std::vector<std::string> lines;
    std::string current;
    // Adds a word to the current line, or closes that line and starts the next one with it.
    auto place = [&](std::string word) {
        const std::string tried = current.empty() ? word : current + " " + word;
        if (gui.TextWidth(tried) <= width) {
            current = tried;
            return;
        }
        if (!current.empty()) lines.push_back(current);
        // A word wider than a line (a JSON path) is cut where the line ends.
        while (word.size() > 1 && gui.TextWidth(word) > width) {
            std::size_t fits = word.size() - 1;
            while (fits > 1 && gui.TextWidth(word.substr(0, fits)) > width)
                --fits;
            lines.push_back(word.substr(0, fits));
            word.erase(0, fits);
        }
        // What is left of a cut word starts the next line, and the words after it may still join
        // it.
        current = word;
    };
    // For "a b" the start goes 0, 2, 4 and the loop ends. An empty text gives one empty word,
    // which adds no line.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        place(text.substr(start, end - start));
        start = end + 1;
    }
    if (!current.empty()) lines.push_back(current);
    // With a limit of 3 and five lines, the first three are kept and the third ends in " ...".
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
        lines.resize(static_cast<std::size_t>(maxLines));
        lines.back() += " ...";
    }
    for (const std::string& shown : lines) {
        gui.Label({x, y, width, line}, shown, color);
        y += line;
    }
    return y;
}

float LevelEditorView::DrawDetails(ImmediateGui& gui, float y) {
    // Leaves 3% of the width free, the same share that Draw passes to BeginScrollView.
    const float w = gui.ScreenSize().x * 0.97f, pad = 0.4f * m_Font;
    const auto& doc = m_Editor.Document();
    // Moves the shared y on by one row, so whatever follows is placed below the heading.
    auto heading = [&](const std::string& text) {
        gui.Label({pad, y, w - 2 * pad, m_Row}, text, Color{0.6f, 0.8f, 1, 1});
        y += m_Row;
    };

    heading("Lint");
    if (m_Editor.Issues().empty()) {
        gui.Label({pad, y, w - 2 * pad, 1.3f * m_Font}, "No issues", kGood);
        y += 1.3f * m_Font;
    }
    for (const LevelIssue& issue : m_Editor.Issues())
        y = DrawWrapped(
            gui, pad, y, w - 2 * pad, issue.ToString(),
            issue.severity == Features::GamePlay::IssueSeverity::Error ? kError : kWarning);
    y += pad;

    heading("Objectives");
    const float typeW = 0.45f * w, amountW = 0.32f * w, removeW = m_Row;
    for (std::size_t i = 0; i < doc.objectives.size(); ++i) {
        const auto& objective = doc.objectives[i];
        const auto& types = ObjectiveTypes();
        // A type that is not in the list gives the index one past its end, here 5, which the next
        // lines have to allow for.
        int type = static_cast<int>(
            std::find(types.begin(), types.end(), objective.ItemIdentifier.item_type) -
            types.begin());
        const std::string id = "objective" + std::to_string(i);
        // Falls back to the document's own text, so changing only the amount of an unlisted type
        // keeps that type.
        const std::string typeText = type < static_cast<int>(types.size())
                                         ? types[static_cast<std::size_t>(type)]
                                         : objective.ItemIdentifier.item_type;
        if (gui.Choice({pad, y, typeW, m_Row}, id + "-type", types, type))
            Queue([this, i, t = types[static_cast<std::size_t>(type)], amount = objective.Amount] {
                m_Editor.SetObjective(i, t, amount);
            });
        int amount = objective.Amount;
        if (gui.IntField({2 * pad + typeW, y, amountW, m_Row}, id + "-amount", amount, 0,
                         Features::GamePlay::NormalLevelData::kMaxObjectiveAmount))
            Queue([this, i, typeText, amount] { m_Editor.SetObjective(i, typeText, amount); });
        if (gui.Button({3 * pad + typeW + amountW, y, removeW, m_Row}, "x", id + "-remove"))
            Queue([this, i] { m_Editor.RemoveObjective(i); });
        y += m_Row + pad;
    }
    if (gui.Button({pad, y, 0.45f * w, m_Row}, "Add objective", "objective-add"))
        Queue([this] { m_Editor.AddObjective("JELLY", 10); });
    y += m_Row + 2 * pad;

    heading("Generated items (weights)");
    const char* keys[] = {"JELLY", "CANDY"};
    for (int i = 0; i < 2; ++i) {
        const float x = pad + static_cast<float>(i) * 0.5f * w;
        // A key the document lacks is shown as weight 0; nothing is written until the field is
        // changed.
        const float* found = doc.item_type_probabilities.Find(keys[i]);
        float weight = found ? *found : 0.0f;
        gui.Label({x, y, 3.5f * m_Font, m_Row}, i == 0 ? "Jelly" : "Candy", kWhite);
        if (gui.FloatField({x + 3.5f * m_Font, y, 0.5f * w - 4.5f * m_Font, m_Row},
                           std::string("weight-") + keys[i], weight, 0.0f, 1e6f))
            Queue([this, key = std::string(keys[i]), weight] {
                m_Editor.SetItemWeight(key, weight);
            });
    }
    y += m_Row + 2 * pad;

    heading("Colours (weights)");
    // The index into this list is also what SetColourWeight and RemoveColour are given, so rows
    // must be drawn in the order it comes in.
    const auto colours = m_Editor.Colours();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::string id = "colour" + std::to_string(i);
        // Only shows the colour; a press on it is ignored.
        gui.Swatch({pad, y, m_Row, m_Row}, id + "-swatch", JellyColour(colours[i].first), false);
        gui.Label({2 * pad + m_Row, y, 0.3f * w, m_Row}, colours[i].first, kWhite);
        float weight = colours[i].second;
        if (gui.FloatField({0.45f * w, y, 0.3f * w, m_Row}, id + "-weight", weight, 0.0f, 1e6f))
            Queue([this, i, weight] { m_Editor.SetColourWeight(i, weight); });
        if (gui.Button({0.77f * w, y, removeW, m_Row}, "x", id + "-remove"))
            Queue([this, i] { m_Editor.RemoveColour(i); });
        y += m_Row + pad;
    }
    // The first entry is the caption, so a real colour has an index above 0.
    std::vector<std::string> missing = {"Add colour"};
    // Stops at 20, so the last of the brush's 21 jelly swatches is not offered as a weighted
    // colour.
    for (int value = 1; value <= 20; ++value) {
        const std::string name = Features::Common::JellyTypeName(static_cast<JellyType>(value));
        const auto parsed = static_cast<JellyType>(value);
        // Compares parsed types instead of text, so names that parse to the same type count as one
        // colour.
        const bool listed = std::any_of(colours.begin(), colours.end(), [&](const auto& c) {
            return Features::Common::ParseJellyType(c.first) == parsed;
        });
        if (!listed) missing.push_back(name);
    }
    // Starts at 0 in each frame, so the control shows its caption again after a pick.
    int pick = 0;
    if (gui.Choice({pad, y, 0.45f * w, m_Row}, "colour-add", missing, pick) && pick > 0)
        Queue([this, colour = missing[static_cast<std::size_t>(pick)]] {
            m_Editor.AddColour(colour);
        });
    y += m_Row + 2 * pad;

    heading("Predefined spawns (level 1 plays them first)");
    const float mini = 2.6f * m_Font;
    // At least one per row, which also keeps the remainder below from dividing by zero. With w
    // 873, pad 12, mini 78 and removeW 60, 861 / 162 gives 5.
    const int perRow = std::max(1, static_cast<int>((w - pad) / (mini + 2 * pad + removeW)));
    for (std::size_t i = 0; i < m_Editor.SpawnCount(); ++i) {
        const int col = static_cast<int>(i) % perRow;
        // Moves down only when a new row begins, so the height of the last row is still to be
        // added after the loop.
        if (col == 0 && i > 0) y += mini + pad;
        const float x = pad + static_cast<float>(col) * (mini + 2 * pad + removeW);
        const std::string id = "spawn" + std::to_string(i);
        DrawContainer(gui, {x, y, mini, mini}, m_Editor.Spawn(i), id,
                      [this, i](int qx, int qy) { ClickSpawn(i, qx, qy); });
        if (gui.Button({x + mini + 2, y, removeW * 0.8f, removeW * 0.8f}, "x", id + "-remove"))
            Queue([this, i] { m_Editor.RemoveSpawn(i); });
    }
    if (m_Editor.SpawnCount() > 0) y += mini + pad;
    if (gui.Button({pad, y, 0.45f * w, m_Row}, "Add spawn", "spawn-add"))
        Queue([this] {
            // An erasing brush would give an empty spawn, so a colour takes its place. The brush
            // is read when the action runs.
            m_Editor.AddSpawn(brush.paint.kind == QuarterPaint::Kind::Empty
                                  ? QuarterPaint::Jelly("Color1")
                                  : brush.paint);
        });
    y += m_Row + pad;
    // Since Draw starts this method at 0, the value is also the height of the whole content.
    return y;
}

}  // namespace Tavo::Modules
