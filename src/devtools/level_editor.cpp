/*
 * Edits one level document held as m_Doc. The edit methods change m_Doc and then call Changed,
 * which writes the document out as m_Text and lints that text. TestPlay and SaveTo work from
 * m_Text, so an edit that skipped Changed would be neither checked, played nor saved. Cells and
 * predefined spawns share the free helpers ViewOf, Paint and SetKind, which translate between item
 * lists and four painted quarters. TestPlay swaps the text into the running catalogue and keeps
 * the replaced text, which RestoreCatalogue puts back under m_LevelId; that has to happen before
 * m_LevelId changes.
 */
#include "devtools/level_editor.h"

// Sections: containers and quarters - opening - cells - fields - spawns - lint -
// test play and save.

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "engine/application.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/asset_locator.h"
#include "level_data/common_types.h"
#include "level_data/custom_level_check.h"
#include "level_data/document_vocabulary.h"
#include "level_data/game_config.h"

namespace Tavo::Modules {

namespace fs = std::filesystem;
using namespace Features::GamePlay;

namespace {

// ---- containers and quarters ------------------------------------------------------

constexpr const char* kJelly = "JELLY";
constexpr const char* kCandy = "CANDY";
constexpr const char* kIced = "ICED_CONTAINER";
constexpr const char* kWooden = "WOODEN_BOX";

// Callers keep qx and qy at 0 or 1. (1, 0) gives 1 and (0, 1) gives 2; BlocksOf inverts this with
// r % 2 and r / 2.
int QuarterIndex(int qx, int qy) {
    return qy * 2 + qx;
}

ItemData Item(const std::string& type, const std::string& colour, int level = 0) {
    ItemData item;
    item.item_identifier = ItemIdentifier{type, colour, level};
    return item;
}

// The first item alone decides what kind of container this is. nullopt equals no type, so an empty
// list or a first item without identifier falls through to the normal container's branch in the
// callers.
std::optional<DocumentItemType> FirstType(const ItemContainerData& data) {
    if (data.ItemDataCollection.empty() || !data.ItemDataCollection.front().item_identifier)
        return std::nullopt;
    return ParseDocumentItemType(data.ItemDataCollection.front().item_identifier->item_type);
}

// The quarters the blocks of `items` cover; items of other kinds (TNT) show as empty.
std::array<QuarterPaint, 4> QuartersOf(const std::vector<ItemData>& items) {
    std::array<QuarterPaint, 4> quarters;
    for (const ItemData& item : items) {
        const auto kind = item.Kind();
        if (!kind) continue;
        QuarterPaint paint;
        if (kind->type == kJelly)
            paint = QuarterPaint::Jelly(kind->colour);
        else if (kind->type == kCandy)
            paint = QuarterPaint::Candy();
        else
            continue;
        // Points outside the 2 by 2 square are skipped because they would index past the array.
        // Where two items cover the same quarter, the later one shows.
        for (const CellPoint& p : item.occupied_cell_points)
            if (p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1)
                quarters[QuarterIndex(p.x, p.y)] = paint;
    }
    return quarters;
}

// Blocks for four quarters, as the shipped documents hold them: quarters of one jelly
// colour side by side make one block (all four, else the bottom and top rows, else
// the left and right columns); each candy is a block of its own. Blocks come in the
// order of their first quarter (bottom-left, bottom-right, top-left, top-right).
std::vector<ItemData> BlocksOf(const std::array<QuarterPaint, 4>& quarters) {
    // The kind test on `a` keeps candies and empty quarters from merging, although two of them do
    // compare equal.
    auto same = [&](int a, int b) {
        return quarters[a].kind == QuarterPaint::Kind::Jelly && quarters[a] == quarters[b];
    };
    std::array<int, 4> group{-1, -1, -1, -1};  // the first quarter of each quarter's block
    if (same(0, 1) && same(0, 2) && same(0, 3)) group = {0, 0, 0, 0};
    // A quarter joins at most one block, and rows are tried before columns. With one colour on 0,
    // 1 and 2 and another on 3, the pair (0, 1) merges; (0, 2) is then refused because 0 is taken,
    // so 2 becomes a block of its own and three blocks result.
    for (auto [a, b] : {std::pair{0, 1}, std::pair{2, 3}, std::pair{0, 2}, std::pair{1, 3}})
        if (group[a] < 0 && group[b] < 0 && same(a, b)) group[a] = group[b] = a;
    std::vector<ItemData> blocks;
    for (int q = 0; q < 4; ++q) {
        if (quarters[q].kind == QuarterPaint::Kind::Empty) continue;
        // This quarter was already written as part of the block that starts at group[q]. In each
        // pair a is the smaller index, so a block is reached first through its first quarter.
        if (group[q] >= 0 && group[q] != q) continue;
        ItemData block = quarters[q].kind == QuarterPaint::Kind::Candy
                             ? Item(kCandy, "")
                             : Item(kJelly, quarters[q].colour);
        for (int r = q; r < 4; ++r)
            if (r == q || (group[q] >= 0 && group[r] == q))
                block.occupied_cell_points.push_back(CellPoint{r % 2, r / 2});
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// A null pointer and an empty list both give the Empty view, so callers can pass on a missing cell
// or spawn without a test. A wooden box shows its level and four empty quarters.
ContainerView ViewOf(const ItemContainerData* data) {
    ContainerView view;
    if (!data || data->ItemDataCollection.empty()) return view;
    const auto type = FirstType(*data);
    const ItemData& first = data->ItemDataCollection.front();
    // A matching type means FirstType found an identifier on the first item, so it can be read in
    // this branch and the next without another check.
    if (type == DocumentItemType::IcedContainer) {
        view.kind = ContainerKind::Frozen;
        view.level = first.item_identifier->item_level;
        view.quarters = QuartersOf(first.contained_item_data_collection);
    } else if (type == DocumentItemType::WoodenBox) {
        view.kind = ContainerKind::Wooden;
        view.level = first.item_identifier->item_level;
    } else {
        view.kind = ContainerKind::Normal;
        view.quarters = QuartersOf(data->ItemDataCollection);
    }
    return view;
}

// The blocks a container holds (those inside the ice for an iced one).
std::vector<ItemData>* BlockList(ItemContainerData& data) {
    if (FirstType(data) == DocumentItemType::IcedContainer)
        return &data.ItemDataCollection.front().contained_item_data_collection;
    // A box has no blocks to list. Paint clears the box before asking, and SetKind tests for null.
    if (FirstType(data) == DocumentItemType::WoodenBox) return nullptr;
    return &data.ItemDataCollection;
}

// Paints one quarter; the container's other quarters keep their blocks when they
// already are as the painted quarters make them.
void Paint(ItemContainerData& data, int qx, int qy, const QuarterPaint& paint) {
    // Clearing comes first: the emptied container counts as normal, so BlockList returns its list
    // and not null.
    if (FirstType(data) == DocumentItemType::WoodenBox) data.ItemDataCollection.clear();
    std::vector<ItemData>* blocks = BlockList(data);
    auto quarters = QuartersOf(*blocks);
    // Painting what the quarter already shows leaves the item list as the document wrote it, even
    // where BlocksOf would split the blocks differently.
    if (quarters[QuarterIndex(qx, qy)] == paint) return;
    // The blocks are rebuilt from all four quarters. Candy painted at (1, 1) on a block of one
    // colour leaves a bottom row block, a single jelly at (0, 1) and the candy.
    quarters[QuarterIndex(qx, qy)] = paint;
    *blocks = BlocksOf(quarters);
}

void SetKind(ItemContainerData& data, ContainerKind kind, int level) {
    // Taken before the switch, since the cases below overwrite the collection it is read from.
    const ContainerView now = ViewOf(&data);
    // A copy, because BlockList points into the collection that the cases below replace. It stays
    // empty for a wooden box, which has nothing to carry over.
    std::vector<ItemData> blocks;
    if (std::vector<ItemData>* list = BlockList(data)) blocks = *list;
    if (data.ItemDataCollection.empty()) blocks.clear();
    switch (kind) {
        case ContainerKind::Empty:
            data.ItemDataCollection.clear();
            break;
        case ContainerKind::Normal:
            // Blocks from inside ice move up to the container itself. Coming from a wooden box the
            // list ends up empty, and SetCellKind then frees the cell.
            data.ItemDataCollection = blocks;
            break;
        case ContainerKind::Frozen: {
            // Ice that is already there just takes the new level, so the item and its contents
            // stay as they are and no second layer is wrapped around them.
            if (now.kind == ContainerKind::Frozen) {
                data.ItemDataCollection.front().item_identifier->item_level = level;
                break;
            }
            ItemData ice = Item(kIced, "", level);
            ice.contained_item_data_collection = blocks;
            data.ItemDataCollection = {ice};
            break;
        }
        case ContainerKind::Wooden:
            // The blocks are dropped here; a later change back to Normal does not bring them back.
            data.ItemDataCollection = {Item(kWooden, "", level)};
            break;
    }
}

}  // namespace

LevelEditor::LevelEditor(std::function<GameConfig*()> config) : m_ConfigSource(std::move(config)) {
    // The source is asked again at each use and the pointer is not kept, so a configuration loaded
    // later is picked up. It may return null, which the users test for.
    if (!m_ConfigSource) m_ConfigSource = [] { return Pool::Get<GameConfig>(); };
}

// ---- opening ---------------------------------------------------------------------

bool LevelEditor::Open(int levelNumber, std::string* error) {
    GameConfig* config = m_ConfigSource();
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!config || !config->originalLevelConfig) return fail("no level catalogue is loaded");
    // Opened as the catalogue holds it, without an earlier test play's edits.
    RestoreCatalogue();
    if (levelNumber < 1) return fail("level " + std::to_string(levelNumber) + " does not exist");
    const auto& catalogue = *config->originalLevelConfig;
    const auto id = catalogue.GetLevelID(levelNumber);
    const LevelConfigModel* model = catalogue.GetLevelConfigModel(id);
    if (!model) return fail("the catalogue has no " + catalogue.DescribeLevel(id));
    return OpenText(levelNumber, model->GetText(), error);
}

bool LevelEditor::OpenText(int levelNumber, const std::string& text, std::string* error) {
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(text, &report);
    GameConfig* config = m_ConfigSource();
    const OriginalLevelConfig* catalogue =
        config && config->originalLevelConfig ? config->originalLevelConfig.get() : nullptr;
    // Without a catalogue the number itself serves as the id, so a document given as text can be
    // edited and linted with no game loaded.
    const std::int32_t id = catalogue ? catalogue->GetLevelID(levelNumber) : levelNumber;
    const std::string label =
        catalogue ? catalogue->DescribeLevel(id) : "level " + std::to_string(levelNumber);
    // Failures are settled before any member changes, so a document that was open stays open and
    // unaltered when the new text is refused.
    if (!tree || !tree->is_object()) {
        if (error)
            *error =
                label + " cannot be opened: " +
                (tree ? "expected a level document object, found " + Engine::Json::KindName(*tree)
                      : report.Issues().front().message);
        return false;
    }
    // Has to run while m_LevelId still names the previous level, because the replaced text is put
    // back under that id.
    RestoreCatalogue();
    // Starts from a fresh document so that fields the new text leaves out do not keep values of
    // the previous level.
    m_Doc = OriginalLevelData{};
    Engine::Json::FromTree(*tree, m_Doc);
    m_LevelNumber = levelNumber;
    m_LevelId = id;
    m_Label = label;
    // Stays empty when the catalogue does not know the level; SavePath then refuses, while SaveTo
    // with a path of its own still works.
    m_TextAsset.clear();
    if (catalogue)
        if (const auto* model = catalogue->GetLevelConfigModel(id)) m_TextAsset = model->textAsset;
    m_OpenedText = text;
    // These containers were taken off the previous document and must not turn up on this one when
    // its board grows.
    m_OffBoard.clear();
    m_Open = true;
    Changed();
    // Cleared after Changed, which sets the flag as for any edit. Changed in turn needs m_LevelId
    // and m_Label, so it follows their assignment.
    m_Dirty = false;
    return true;
}

void LevelEditor::Revert() {
    if (!m_Open) return;
    // A copy, since OpenText takes the text by reference and assigns m_OpenedText itself.
    const std::string text = m_OpenedText;
    RestoreCatalogue();
    OpenText(m_LevelNumber, text);
}

void LevelEditor::RestoreCatalogue() {
    // Does nothing unless a test play has swapped the text, so it can be called at any time and
    // more than once.
    if (!m_ReplacedText) return;
    if (GameConfig* config = m_ConfigSource(); config && config->originalLevelConfig)
        config->originalLevelConfig->ReplaceLevelText(m_LevelId, *m_ReplacedText);
    m_ReplacedText.reset();
}

// ---- cells -----------------------------------------------------------------------

const ItemContainerData* LevelEditor::CellContainer(int column, int row) const {
    const int width = m_Doc.grid_size.x;
    // Without the column test a column equal to the width would read the first cell of the next
    // row. On a board 6 wide, column 2 of row 3 is index 20.
    if (column < 0 || row < 0 || column >= width || row >= m_Doc.grid_size.y) return nullptr;
    const int index = row * width + column;
    // A later entry for the same node replaces an earlier one in play.
    const auto& cells = m_Doc.cell_container_data_collection;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        if (it->Index == index) return &it->ItemContainerData;
    return nullptr;
}

ItemContainerData* LevelEditor::CellContainer(int column, int row) {
    // as_const selects the const overload; without it this method would call itself. The cast is
    // sound because m_Doc is not const here.
    return const_cast<ItemContainerData*>(std::as_const(*this).CellContainer(column, row));
}

ContainerView LevelEditor::Cell(int column, int row) const {
    return ViewOf(CellContainer(column, row));
}

void LevelEditor::PaintQuarter(int column, int row, int qx, int qy, const QuarterPaint& paint) {
    if (qx < 0 || qx > 1 || qy < 0 || qy > 1) return;
    if (column < 0 || row < 0 || column >= m_Doc.grid_size.x || row >= m_Doc.grid_size.y) return;
    ItemContainerData* data = CellContainer(column, row);
    if (!data) {
        // Erasing on a free cell must not add an entry, as the push below would.
        if (paint.kind == QuarterPaint::Kind::Empty) return;
        m_Doc.cell_container_data_collection.push_back(
            CellContainerData{row * m_Doc.grid_size.x + column, {}});
        // Fetched after the push, which may move the entries. Pointers into this list do not
        // survive an insertion or removal.
        data = &m_Doc.cell_container_data_collection.back().ItemContainerData;
    }
    // An iced container whose last quarter is erased keeps its ice item, so its list is not empty
    // and the cell stays taken.
    Paint(*data, qx, qy, paint);
    // A normal container without blocks would not play: the cell becomes free.
    if (data->ItemDataCollection.empty()) SetCellKind(column, row, ContainerKind::Empty);
    // `data` may belong to an entry that SetCellKind has just erased, so it must not be used from
    // here on.
    Changed();
}

void LevelEditor::SetCellKind(int column, int row, ContainerKind kind, int level) {
    if (column < 0 || row < 0 || column >= m_Doc.grid_size.x || row >= m_Doc.grid_size.y) return;
    const int index = row * m_Doc.grid_size.x + column;
    auto& cells = m_Doc.cell_container_data_collection;
    ItemContainerData* data = CellContainer(column, row);
    if (!data && kind == ContainerKind::Empty) return;
    if (!data) {
        cells.push_back(CellContainerData{index, {}});
        data = &cells.back().ItemContainerData;
    }
    SetKind(*data, kind, level);
    // The list is empty after Empty, and after Normal when there were no blocks. All entries of
    // the node go, not just the one edited: otherwise an earlier duplicate would show up in its
    // place, since CellContainer reads the last.
    if (data->ItemDataCollection.empty())
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [&](const CellContainerData& c) { return c.Index == index; }),
                    cells.end());
    Changed();
}

// ---- fields ----------------------------------------------------------------------

int LevelEditor::SetGridSize(int width, int height) {
    // A width or height below 1 counts as 1, so the board keeps at least one cell.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int oldWidth = m_Doc.grid_size.x, oldHeight = m_Doc.grid_size.y;
    if (width == oldWidth && height == oldHeight) return 0;
    int removed = 0;
    auto& cells = m_Doc.cell_container_data_collection;
    std::vector<CellContainerData> kept;
    for (CellContainerData& cell : cells) {
        // A node off the old board stays as written (the lint names it).
        if (oldWidth <= 0 || cell.Index < 0 || cell.Index >= oldWidth * oldHeight) {
            kept.push_back(std::move(cell));
            continue;
        }
        // The old width is above zero here, so the division is defined. The index depends on the
        // width and has to be recomputed: going from 5 to 6 wide, index 12 is column 2, row 2 and
        // becomes 14.
        const int column = cell.Index % oldWidth, row = cell.Index / oldWidth;
        if (column >= width || row >= height) {
            // Kept by column and row, because an index would lose its meaning with the next change
            // of width.
            m_OffBoard.push_back({column, row, std::move(cell.ItemContainerData)});
            ++removed;
            continue;
        }
        cell.Index = row * width + column;
        kept.push_back(std::move(cell));
    }
    // The list and the size are both set before the loop below, as CellContainer reads them to
    // tell whether a node is free.
    cells = std::move(kept);
    m_Doc.grid_size = {width, height};
    // Back on the board: those whose node is there again.
    for (auto it = m_OffBoard.begin(); it != m_OffBoard.end();) {
        // A container whose node has been filled in the meantime stays put aside. Those taken off
        // by this call fail the size test, so they cannot come back at once.
        if (it->column < width && it->row < height && !CellContainer(it->column, it->row)) {
            cells.push_back({it->row * width + it->column, std::move(it->content)});
            it = m_OffBoard.erase(it);
        } else {
            ++it;
        }
    }
    Changed();
    return removed;
}

// The three move setters store the number as given and leave judging it to the lint that Changed
// runs.
void LevelEditor::SetMoveCount(int moves) {
    m_Doc.move_count = moves;
    Changed();
}

void LevelEditor::SetMinMoveCount(int moves) {
    m_Doc.min_move_count = moves;
    Changed();
}

void LevelEditor::SetMaxMoveCount(int moves) {
    m_Doc.max_move_count = moves;
    Changed();
}

void LevelEditor::AddObjective(const std::string& type, int amount) {
    m_Doc.objectives.push_back(Objective{ItemIdentifier{type, "", 0}, amount});
    Changed();
}

void LevelEditor::SetObjective(std::size_t index, const std::string& type, int amount) {
    if (index >= m_Doc.objectives.size()) return;
    // Type and amount alone are replaced; a colour or level the document gave this objective is
    // kept.
    m_Doc.objectives[index].ItemIdentifier.item_type = type;
    m_Doc.objectives[index].Amount = amount;
    Changed();
}

void LevelEditor::RemoveObjective(std::size_t index) {
    if (index >= m_Doc.objectives.size()) return;
    m_Doc.objectives.erase(m_Doc.objectives.begin() + static_cast<std::ptrdiff_t>(index));
    Changed();
}

void LevelEditor::SetItemWeight(const std::string& key, float weight) {
    if (float* existing = m_Doc.item_type_probabilities.Find(key))
        *existing = weight;
    else
        m_Doc.item_type_probabilities.Set(key, weight);
    Changed();
}

std::vector<float> LevelEditor::ColourWeights() const {
    // The weights come in the order of the map under "0" and its keys are ignored. Without that
    // entry the result is empty.
    std::vector<float> weights;
    if (const auto* inner = m_Doc.jelly_color_count_probabilities.Find("0"))
        for (const auto& [key, value] : *inner)
            weights.push_back(value);
    return weights;
}

std::optional<std::size_t> LevelEditor::WeightSlot(std::size_t index) const {
    const auto& pool = m_Doc.jelly_color_pool;
    if (index >= pool.size() || !Features::Common::ParseJellyType(pool[index])) return std::nullopt;
    std::size_t slot = 0;
    // Counts the real colours before this entry. In a pool of a colour, an unknown string and
    // another colour, index 2 has slot 1 and index 1 has none.
    for (std::size_t i = 0; i < index; ++i)
        if (Features::Common::ParseJellyType(pool[i])) ++slot;
    return slot;
}

std::vector<std::pair<std::string, float>> LevelEditor::Colours() const {
    const std::vector<float> weights = ColourWeights();
    std::vector<std::pair<std::string, float>> out;
    for (std::size_t i = 0; i < m_Doc.jelly_color_pool.size(); ++i) {
        const auto slot = WeightSlot(i);
        out.emplace_back(m_Doc.jelly_color_pool[i],
                         slot && *slot < weights.size() ? weights[*slot] : 0.0f);
    }
    return out;
}

namespace {
// Writes the weights under "0" again, keyed by position (play pairs them by position).
void StoreColourWeights(OriginalLevelData& doc, const std::vector<float>& weights) {
    Engine::OrderedMap<std::string, float> inner;
    for (std::size_t i = 0; i < weights.size(); ++i)
        inner.Set(std::to_string(i), weights[i]);
    // Replaces the whole inner map, so old keys do not linger: the weights 10 and 5 are written as
    // "0": 10 and "1": 5.
    doc.jelly_color_count_probabilities.Set("0", std::move(inner));
}
}  // namespace

bool LevelEditor::AddColour(const std::string& colour, float weight) {
    const auto parsed = Features::Common::ParseJellyType(colour);
    if (!parsed) return false;
    // Compares the parsed colours and not the strings, so a second spelling of a listed colour is
    // refused too.
    for (const std::string& listed : m_Doc.jelly_color_pool)
        if (Features::Common::ParseJellyType(listed) == parsed) return false;
    // Added before WeightSlot is asked, since that looks the entry up in the pool.
    m_Doc.jelly_color_pool.push_back(colour);
    std::vector<float> weights = ColourWeights();
    // Colours without a weight play as 1; written out they must keep playing so.
    weights.resize(*WeightSlot(m_Doc.jelly_color_pool.size() - 1), 1.0f);
    // The resize leaves one weight for each colour before the new one, so this lands in the new
    // colour's slot. With three colours and the single weight 10, the list becomes 10, 1, 1 and
    // then the new weight.
    weights.push_back(weight);
    StoreColourWeights(m_Doc, weights);
    Changed();
    return true;
}

void LevelEditor::SetColourWeight(std::size_t index, float weight) {
    const auto slot = WeightSlot(index);
    if (!slot) return;
    std::vector<float> weights = ColourWeights();
    // Colours between the last written weight and this one get 1, the weight they already play
    // with. Setting slot 2 when only slot 0 is written fills slot 1 with 1.
    if (weights.size() <= *slot) weights.resize(*slot + 1, 1.0f);
    weights[*slot] = weight;
    StoreColourWeights(m_Doc, weights);
    Changed();
}

void LevelEditor::RemoveColour(std::size_t index) {
    if (index >= m_Doc.jelly_color_pool.size()) return;
    // Read before the pool entry is erased; afterwards the index would name the next entry.
    const auto slot = WeightSlot(index);
    std::vector<float> weights = ColourWeights();
    m_Doc.jelly_color_pool.erase(m_Doc.jelly_color_pool.begin() +
                                 static_cast<std::ptrdiff_t>(index));
    // An unknown string or a colour past the last weight has nothing to remove. Otherwise the
    // later weights move down with their colours: removing slot 1 from 10, 5, 7 leaves 10, 7.
    if (slot && *slot < weights.size()) {
        weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(*slot));
        StoreColourWeights(m_Doc, weights);
    }
    Changed();
}

// ---- spawns ----------------------------------------------------------------------

ContainerView LevelEditor::Spawn(std::size_t index) const {
    const auto& spawns = m_Doc.predefined_spawn_item_container_data_collection;
    return ViewOf(index < spawns.size() ? &spawns[index] : nullptr);
}

void LevelEditor::AddSpawn(const QuarterPaint& fill) {
    ItemContainerData data;
    // A jelly fill becomes one block over all four quarters, a candy fill four separate candies.
    // An empty fill appends a container that holds nothing.
    if (fill.kind != QuarterPaint::Kind::Empty)
        data.ItemDataCollection = BlocksOf({fill, fill, fill, fill});
    m_Doc.predefined_spawn_item_container_data_collection.push_back(std::move(data));
    Changed();
}

void LevelEditor::RemoveSpawn(std::size_t index) {
    auto& spawns = m_Doc.predefined_spawn_item_container_data_collection;
    if (index >= spawns.size()) return;
    spawns.erase(spawns.begin() + static_cast<std::ptrdiff_t>(index));
    Changed();
}

void LevelEditor::PaintSpawnQuarter(std::size_t index, int qx, int qy, const QuarterPaint& paint) {
    auto& spawns = m_Doc.predefined_spawn_item_container_data_collection;
    if (index >= spawns.size() || qx < 0 || qx > 1 || qy < 0 || qy > 1) return;
    // An emptied spawn stays in the list: the lint says it holds nothing.
    Paint(spawns[index], qx, qy, paint);
    Changed();
}

void LevelEditor::SetSpawnKind(std::size_t index, ContainerKind kind, int level) {
    auto& spawns = m_Doc.predefined_spawn_item_container_data_collection;
    if (index >= spawns.size()) return;
    // Removing shifts the later spawns down by one index, and RemoveSpawn runs Changed itself.
    if (kind == ContainerKind::Empty) return RemoveSpawn(index);
    SetKind(spawns[index], kind, level);
    Changed();
}

// ---- lint ------------------------------------------------------------------------

void LevelEditor::Changed() {
    m_Dirty = true;
    m_Text = Engine::Json::ToJson(m_Doc, 2) + "\n";
    // The lint reads the written text and not m_Doc, so what is checked is exactly what TestPlay
    // plays and SaveTo writes.
    m_Issues = LevelDocumentCheck::Check(m_Text, m_Label);
    // The overrides of this level are checked against the edited document too, as
    // the catalogue lint does: a tie square may bind containers the edit moved.
    GameConfig* config = m_ConfigSource();
    // With errors in the document itself, or without both configurations, the list ends with the
    // document's own issues.
    if (!config || !config->originalLevelConfig || !config->customLevelConfig ||
        LevelDocumentCheck::HasErrors(m_Issues))
        return;
    const auto& custom = *config->customLevelConfig;
    const auto& live = *config->originalLevelConfig;
    std::vector<std::size_t> models;
    // An override's levelId goes through GetLevelID, as the number in Open does, before it is
    // compared. More than one override may lead to this level.
    for (std::size_t m = 0; m < custom.customLevelData.size(); ++m)
        if (live.GetLevelID(custom.customLevelData[m].levelId) == m_LevelId) models.push_back(m);
    if (models.empty()) return;
    // The edited text goes into a copy, so linting does not put it into the running game. The copy
    // is made after the return above, so levels without overrides do not pay for it on each edit.
    OriginalLevelConfig catalogue = live;
    if (!catalogue.ReplaceLevelText(m_LevelId, m_Text)) return;
    for (std::size_t m : models) {
        auto issues =
            CustomLevelCheck::CheckModel(custom, m, catalogue, config->files.customLevelConfig);
        m_Issues.insert(m_Issues.end(), issues.begin(), issues.end());
    }
}

bool LevelEditor::HasErrors() const {
    return LevelDocumentCheck::HasErrors(m_Issues);
}

std::string LevelEditor::FirstError() const {
    for (const LevelIssue& issue : m_Issues)
        if (issue.severity == Features::GamePlay::IssueSeverity::Error) return issue.ToString();
    return "";
}

// ---- test play and save ----------------------------------------------------------

bool LevelEditor::TestPlay(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!m_Open) return fail("no level is open");
    if (HasErrors()) return fail("Not played: " + FirstError());
    GameConfig* config = m_ConfigSource();
    auto* player = Pool::Get<PlayerSecret>();
    if (!config || !config->originalLevelConfig || !player) return fail("no game is running");
    auto& catalogue = *config->originalLevelConfig;
    // Kept at the first test play only. On a second one the catalogue already holds edited text,
    // and keeping that would lose the text to put back.
    if (!m_ReplacedText)
        if (const auto* model = catalogue.GetLevelConfigModel(m_LevelId))
            m_ReplacedText = model->GetText();
    catalogue.ReplaceLevelText(m_LevelId, m_Text);
    // Text and level are in place before the event is raised, so whoever handles it finds both.
    player->level = m_LevelNumber;
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam{});
    return true;
}

std::optional<fs::path> LevelEditor::SavePath(std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<fs::path> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    GameConfig* config = m_ConfigSource();
    if (!config || !config->originalLevelConfig) return fail("no level catalogue is loaded");
    if (m_TextAsset.empty()) return fail("the catalogue names no file for " + m_Label);
    const fs::path assets = config->assetsRoot / config->originalLevelConfig->dataFolder;
    // A local copy: Auto is decided anew on each call and the member keeps the caller's choice.
    SaveLocation where = saveLocation;
    if (where == SaveLocation::Auto) {
        std::error_code ec;
        // With the error code a missing folder gives false and does not throw, and the choice then
        // falls to the data folder.
        const bool writable = fs::is_directory(assets, ec) && ::access(assets.c_str(), W_OK) == 0;
        where = writable && !AssetLocator::IsInstalledAssets(config->assetsRoot)
                    ? SaveLocation::Assets
                    : SaveLocation::DataFolder;
    }
    const fs::path folder = where == SaveLocation::Assets
                                ? assets
                                : fs::path(Engine::Application::persistentDataPath()) / "levels";
    std::error_code ec;
    // An existing folder is no error. Asking for the path therefore creates the folder, even when
    // no save follows.
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot make the folder " + folder.string() + ": " + ec.message());
    std::string why;
    // The file name is catalogue data, so it is joined by ConfinedPath, which can refuse it with a
    // reason, and not by a plain path join.
    auto path = AssetLocator::ConfinedPath(folder, m_TextAsset, &why);
    if (!path) return fail("cannot save " + m_TextAsset + ": " + why);
    return path;
}

std::string LevelEditor::SaveRefusal() const {
    if (!m_Open) return "Not saved: no level is open";
    if (HasErrors()) return "Not saved: " + FirstError();
    return {};
}

SaveResult LevelEditor::Save() {
    SaveResult result;
    // Asked before SavePath, so a refused save does not create a folder. SaveTo asks again because
    // it can be called directly.
    result.message = SaveRefusal();
    if (!result.message.empty()) return result;
    std::string why;
    auto path = SavePath(&why);
    if (!path) {
        result.message = "Not saved: " + why;
        return result;
    }
    result = SaveTo(*path);
    // An edited copy in the data folder plays in place of the assets' document.
    const fs::path copy =
        fs::path(Engine::Application::persistentDataPath()) / "levels" / m_TextAsset;
    std::error_code ec;
    // Applies when the assets were written while a copy lies in the data folder. If that copy is
    // the file just written, equivalent is true and the note is left out.
    if (result.saved && fs::exists(copy, ec) && !fs::equivalent(copy, *path, ec))
        result.message += "; the game plays the edited copy " + copy.string() +
                          " in its place until that file is removed";
    return result;
}

SaveResult LevelEditor::SaveTo(const fs::path& target) {
    SaveResult result;
    result.message = SaveRefusal();
    if (!result.message.empty()) return result;
    std::string why;
    const fs::path* path = &target;
    // Only a plain file is replaced: a rename would put the document in place of a
    // folder's name or a device.
    std::error_code kind;
    // Looks at the name itself without following a link. A target that does not exist passes, and
    // so does a link that leads to a regular file.
    const fs::file_status status = fs::symlink_status(*path, kind);
    if (fs::exists(status) && !fs::is_regular_file(status) &&
        !(fs::is_symlink(status) && fs::is_regular_file(fs::status(*path, kind)))) {
        result.message = "Not saved: " + path->string() + " is not a plain file";
        return result;
    }
    // Written beside the file and renamed over it: a failed write leaves the old one.
    const fs::path temp = path->string() + ".saving";
    {
        // A temporary file left by an interrupted save is truncated and reused. It lies in the
        // target's folder, so the rename does not have to cross file systems.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << m_Text;
        out.close();
        // Tested after close, because buffered text may fail to reach the disk only when it is
        // flushed.
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            result.message = "Not saved: cannot write " + temp.string();
            return result;
        }
    }
    std::error_code ec;
    fs::rename(temp, *path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        result.message = "Not saved: cannot replace " + path->string() + ": " + ec.message();
        return result;
    }
    // Until the text compares equal, the catalogue, m_OpenedText and m_Dirty stay as they were, so
    // a mismatch leaves the document marked as edited.
    auto back = AssetLocator::ReadText(*path, &why);
    if (!back || *back != m_Text) {
        result.message = "Not saved: " + path->string() + " does not read back as written";
        return result;
    }
    if (GameConfig* config = m_ConfigSource(); config && config->originalLevelConfig)
        config->originalLevelConfig->ReplaceLevelText(m_LevelId, m_Text);
    // The saved document is now the catalogue's own text, so the one a test play replaced must not
    // be put back later.
    m_ReplacedText.reset();
    // From here on Revert returns to this save and no longer to the text first opened.
    m_OpenedText = m_Text;
    m_Dirty = false;
    result.saved = true;
    result.path = *path;
    result.message = "Saved to " + path->string();
    Engine::Debug::Log("Level editor: " + m_Label + " saved to " + path->string());
    return result;
}

}  // namespace Tavo::Modules
