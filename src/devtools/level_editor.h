#pragma once
// LevelEditor: the developer panel's level editor as a model that tests and headless
// runs drive without drawing (LevelEditorView draws it). It edits one level document
// in memory; after every edit the document is written out again and linted with the
// same checks `wobble-levels lint` runs (the document check, and the per-level
// overrides of that level against the edited document).
//   opening      a catalogue level by its number, or a document given as text
//   start cells  quarters painted with a jelly colour, a candy or nothing; the kind
//                of container (normal, iced with a level, wooden box with a level)
//   fields       size (containers that still fit keep their place), moves,
//                objectives, item and colour weights, predefined spawns
//   lint         the issues of the document as it is now
//   test play    the edited level plays at once, from memory
//   save         refused while the lint has errors; else written under the assets
//                (a source checkout) or as an override in the data folder

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "level_data/level_check.h"
#include "level_data/level_document.h"

namespace Tavo {
class GameConfig;
}

namespace Tavo::Modules {

using Features::GamePlay::LevelIssue;
using Features::GamePlay::OriginalLevelData;

// What a quarter of a container holds.
struct QuarterPaint {
    enum class Kind { Empty, Jelly, Candy };
    Kind kind = Kind::Empty;
    std::string colour;  // a jelly's colour as documents write it ("Color3")

    static QuarterPaint Jelly(std::string colour) { return {Kind::Jelly, std::move(colour)}; }
    static QuarterPaint Candy() { return {Kind::Candy, {}}; }
    bool operator==(const QuarterPaint&) const = default;
};

// The kind of container on a cell or in the spawn list.
enum class ContainerKind { Empty, Normal, Frozen, Wooden };

// A container as the editor shows it: its kind, its obstacle level and the four
// quarters, indexed y * 2 + x (0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right).
struct ContainerView {
    ContainerKind kind = ContainerKind::Empty;
    int level = 0;
    std::array<QuarterPaint, 4> quarters;
};

struct SaveResult {
    bool saved = false;
    std::filesystem::path path;  // where it was written
    std::string message;         // "Saved to …" or why it was not saved
};

class LevelEditor {
public:
    // Where Save writes: Auto picks the assets folder when the game runs from a
    // source checkout (an assets folder that is not the installed one and can be
    // written), else the data folder's "levels" overrides, which the game reads in
    // place of the shipped documents.
    enum class SaveLocation { Auto, Assets, DataFolder };
    SaveLocation saveLocation = SaveLocation::Auto;

    // The configuration to edit and play (default: the one the running game holds).
    explicit LevelEditor(std::function<GameConfig*()> config = {});

    // --- opening ---
    // Opens the catalogue document of the player's level number `levelNumber` (as the
    // game would play it, test-play edits included). False with the reason when the
    // catalogue has no such level or its text is no JSON object.
    bool Open(int levelNumber, std::string* error = nullptr);
    // Opens a document given as text for `levelNumber` (same failures).
    bool OpenText(int levelNumber, const std::string& text, std::string* error = nullptr);
    bool IsOpen() const { return m_Open; }
    int LevelNumber() const { return m_LevelNumber; }
    std::int32_t LevelId() const { return m_LevelId; }
    // "level 12 (level_012.json)": how the lint names the level.
    const std::string& Label() const { return m_Label; }
    const OriginalLevelData& Document() const { return m_Doc; }
    // The document as Save writes it.
    const std::string& Text() const { return m_Text; }
    // Edits made since the level was opened or last saved.
    bool IsDirty() const { return m_Dirty; }
    // Back to the text the level was opened with; a test-play swap is undone.
    void Revert();

    // --- start containers (column, row from the bottom) ---
    ContainerView Cell(int column, int row) const;
    // Paints one quarter (qx, qy 0 or 1) of the cell's container. A cell without one
    // gets a normal container; a wooden box becomes a normal container first. Erasing
    // the last quarter of a normal container removes it.
    void PaintQuarter(int column, int row, int qx, int qy, const QuarterPaint& paint);
    // Makes the cell's container that kind: Empty removes it; Frozen wraps its blocks
    // in ice of `level`; Wooden replaces them by a box of `level`; Normal unwraps them.
    void SetCellKind(int column, int row, ContainerKind kind, int level = 1);

    // --- size and moves ---
    // Containers whose node lies on the new board keep their column and row; the
    // others are taken off, and put back when a later size brings their node back.
    // Returns how many were taken off by this change.
    int SetGridSize(int width, int height);
    void SetMoveCount(int moves);
    void SetMinMoveCount(int moves);
    void SetMaxMoveCount(int moves);

    // --- objectives ---
    // `type`: "JELLY", "CANDY", "ICED_CONTAINER", "WOODEN_BOX", "RAINBOW_JELLY".
    void AddObjective(const std::string& type, int amount);
    void SetObjective(std::size_t index, const std::string& type, int amount);
    void RemoveObjective(std::size_t index);

    // --- weights ---
    // Weight of generated "JELLY" or "CANDY" items (added when the level has none).
    void SetItemWeight(const std::string& key, float weight);
    // The colour pool with its weights, in pool order. Play pairs the weights with
    // the pool's colours by position, skipping strings that are no colour: those
    // (and colours past the last weight) read 0, which plays as 1.
    std::vector<std::pair<std::string, float>> Colours() const;
    // Adds a colour to the pool; false when it is already there or is no colour.
    bool AddColour(const std::string& colour, float weight = 10.0f);
    void SetColourWeight(std::size_t index, float weight);
    void RemoveColour(std::size_t index);

    // --- predefined spawns ---
    std::size_t SpawnCount() const {
        return m_Doc.predefined_spawn_item_container_data_collection.size();
    }
    ContainerView Spawn(std::size_t index) const;
    // Appends a container whose four quarters hold `fill`.
    void AddSpawn(const QuarterPaint& fill);
    void RemoveSpawn(std::size_t index);
    void PaintSpawnQuarter(std::size_t index, int qx, int qy, const QuarterPaint& paint);
    void SetSpawnKind(std::size_t index, ContainerKind kind, int level = 1);

    // --- lint ---
    const std::vector<LevelIssue>& Issues() const { return m_Issues; }
    bool HasErrors() const;
    // The first error as the lint prints it, "" when there is none.
    std::string FirstError() const;

    // --- test play and save ---
    // Plays the edited level now: the running catalogue plays this document for the
    // level until Revert or another level is opened, the player's level becomes this
    // one and a new game starts. False with the lint's first error when it has errors,
    // or when no game runs.
    bool TestPlay(std::string* error = nullptr);
    // Writes the document (see SaveLocation) and reads it back to make sure; refused
    // with the lint's first error while it has errors. The running catalogue plays
    // the saved document from then on.
    SaveResult Save();
    // The same to a file of the caller's choice (tools, scripted runs).
    SaveResult SaveTo(const std::filesystem::path& path);
    // Where Save would write now.
    std::optional<std::filesystem::path> SavePath(std::string* error = nullptr) const;

private:
    Features::GamePlay::ItemContainerData* CellContainer(int column, int row);
    const Features::GamePlay::ItemContainerData* CellContainer(int column, int row) const;
    void Changed();
    // Why Save and SaveTo refuse now ("Not saved: …"), "" when they may write.
    std::string SaveRefusal() const;
    void RestoreCatalogue();
    // The position among the weights of pool entry `index`; nullopt for a string
    // that is no colour.
    std::optional<std::size_t> WeightSlot(std::size_t index) const;
    std::vector<float> ColourWeights() const;

    std::function<GameConfig*()> m_ConfigSource;
    bool m_Open = false;
    bool m_Dirty = false;
    int m_LevelNumber = 0;
    std::int32_t m_LevelId = 0;
    std::string m_Label;
    std::string m_TextAsset;  // the document's file name in the catalogue
    std::string m_OpenedText;
    OriginalLevelData m_Doc;
    std::string m_Text;
    std::vector<LevelIssue> m_Issues;
    // Containers a smaller board took off since the level was opened.
    struct OffBoard {
        int column = 0, row = 0;
        Features::GamePlay::ItemContainerData content;
    };
    std::vector<OffBoard> m_OffBoard;
    // The catalogue text a test play replaced, to put back on Revert.
    std::optional<std::string> m_ReplacedText;
};

}  // namespace Tavo::Modules
