/*
 * Converts one container between a short text and the level document's data, in both directions.
 * Parsing splits off an obstacle prefix, lays the remaining letters on a 2 by 2 grid, groups
 * touching equal letters into blocks, and wraps the blocks in ice when the prefix asks for it.
 * ParseContainerContent sends that result through LevelDataAdapter to get runtime content, while
 * ContainerNotation reads a live container and writes the text. Both directions index the grid as
 * quarter[x][y] with y = 0 at the bottom, although the text puts the top row first. A malformed
 * text yields nullopt, with the reason stored through Fail.
 */
#include "headless/container_notation.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/jelly_block.h"
#include "level_data/document_vocabulary.h"
#include "level_data/level_data_adapter.h"

namespace Tavo::Features::GamePlay {
namespace {

std::string TypeName(DocumentItemType type) {
    return std::string(DocumentItemTypeName(type));
}

// A letter's position plus one is the numeric value of its JellyType, so the order matters to
// reading and writing alike: 'R' at position 0 is 1 and 'K' at position 9 is 10.
constexpr std::string_view kLetters = "RGBYPOCMLK";

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Case is folded, so 'b' and 'B' both find position 2 and give value 3. The cast to unsigned char
// is needed because toupper is undefined for negative char values. '.' and '$' are not colours and
// give nullopt, so callers handle them first.
std::optional<Common::JellyType> LetterColour(char c) {
    if (c == '*') return Common::JellyType::Rainbow;
    auto pos = kLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (pos == std::string_view::npos) return std::nullopt;
    return static_cast<Common::JellyType>(static_cast<int>(pos) + 1);
}

ItemData MakeItem(const std::string& type, const std::string& colour, int level) {
    ItemData item;
    item.item_identifier = ItemIdentifier{type, colour, level};
    return item;
}

}  // namespace

// The inverse of LetterColour: value 3 reads kLetters[2], 'B'. Rainbow is answered first because
// it has no place in kLetters, and the range test keeps the index inside the string.
char ColourLetter(Common::JellyType colour) {
    if (colour == Common::JellyType::Rainbow) return '*';
    int v = static_cast<int>(colour);
    if (v >= 1 && v <= static_cast<int>(kLetters.size())) return kLetters[v - 1];
    return '?';
}

std::optional<ItemContainerData> ParseContainerNotation(std::string_view text, std::string* error) {
    std::string_view body = text;
    char obstacle = 0;
    int level = 0;
    auto colon = text.find(':');
    // A box may be written without a colon, as in "W3"; the whole text is then the prefix and the
    // body stays empty. "F2" alone does not qualify and fails later, at the check for two rows.
    bool bareBox = colon == std::string_view::npos && text.size() >= 2 && text[0] == 'W' &&
                   std::isdigit(static_cast<unsigned char>(text[1]));
    if (colon != std::string_view::npos || bareBox) {
        std::string_view prefix = colon == std::string_view::npos ? text : text.substr(0, colon);
        body = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
        if (prefix.size() < 2 || (prefix[0] != 'F' && prefix[0] != 'W')) {
            Fail(error,
                 "container \"" + std::string(text) + "\": prefix must be F<level> or W<level>");
            return std::nullopt;
        }
        auto [ptr, ec] = std::from_chars(prefix.data() + 1, prefix.data() + prefix.size(), level);
        // The number must use up the whole rest of the prefix: "F2x:" stops at the 'x' and is
        // refused, as are "F:" (too short, above), "F0:" and a number too large for int.
        if (ec != std::errc{} || ptr != prefix.data() + prefix.size() || level < 1) {
            Fail(error, "container \"" + std::string(text) + "\": bad obstacle level");
            return std::nullopt;
        }
        obstacle = prefix[0];
    }

    ItemContainerData result;
    if (obstacle == 'W') {
        if (!body.empty()) {
            Fail(error, "container \"" + std::string(text) + "\": a wooden box holds nothing");
            return std::nullopt;
        }
        result.ItemDataCollection.push_back(
            MakeItem(TypeName(DocumentItemType::WoodenBox), "", level));
        return result;
    }

    // quarter[x][y] holds the character covering it.
    char quarter[2][2] = {{'.', '.'}, {'.', '.'}};
    // Exactly five characters with the slash in the middle; this must hold before the fixed
    // indexes below are read.
    if (body.size() != 5 || body[2] != '/') {
        Fail(error, "container \"" + std::string(text) + "\": expected two rows like \"RG/BY\"");
        return std::nullopt;
    }
    // "RG/BY" puts R at (0,1), G at (1,1), B at (0,0) and Y at (1,0).
    quarter[0][1] = body[0];
    quarter[1][1] = body[1];
    quarter[0][0] = body[3];
    quarter[1][0] = body[4];

    // Group quarters into blocks: equal letters sharing an edge are one block.
    int blockOf[2][2] = {{-1, -1}, {-1, -1}};
    std::vector<std::vector<CellPoint>> cells;
    std::vector<char> kinds;
    const CellPoint order[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The scan starts at the bottom-left, which also fixes the order of the resulting blocks:
    // "RR/BB" yields the B pair first and the R pair second.
    for (const CellPoint& p : order) {
        char c = quarter[p.x][p.y];
        if (c == '.') continue;
        if (c != '$' && !LetterColour(c)) {
            Fail(error, "container \"" + std::string(text) + "\": unknown letter '" +
                            std::string(1, c) + "'");
            return std::nullopt;
        }
        if (blockOf[p.x][p.y] >= 0) continue;  // already part of an earlier block
        // A new block: this quarter and every equal letter reachable from it over
        // shared edges (so "XX/.X" is one block of three, not a pair and a single).
        const int block = static_cast<int>(cells.size());
        cells.emplace_back();
        kinds.push_back(c);
        // Four entries are enough because a quarter is marked in blockOf before it is pushed, so
        // none can be pushed twice.
        CellPoint pending[4] = {p};
        int pendingCount = 1;
        blockOf[p.x][p.y] = block;
        while (pendingCount > 0) {
            const CellPoint at = pending[--pendingCount];
            cells[block].push_back(at);
            // A candy does not spread to its neighbours, so "$$/.." gives two candies.
            if (c == '$') break;
            // On a grid two wide, 1 - x is the one horizontal neighbour and 1 - y the one
            // vertical. Diagonals are not visited, so "RB/BR" is four blocks. Raw characters are
            // compared, which keeps 'R' and 'r' apart.
            const CellPoint near[2] = {{1 - at.x, at.y}, {at.x, 1 - at.y}};
            for (const CellPoint& n : near) {
                if (quarter[n.x][n.y] != c || blockOf[n.x][n.y] >= 0) continue;
                blockOf[n.x][n.y] = block;
                pending[pendingCount++] = n;
            }
        }
        // Slots in the fixed order bottom-left, bottom-right, top-left, top-right.
        std::sort(cells[block].begin(), cells[block].end(),
                  [](const CellPoint& a, const CellPoint& b) {
                      return a.y != b.y ? a.y < b.y : a.x < b.x;
                  });
    }

    std::vector<ItemData> blocks;
    for (size_t i = 0; i < cells.size(); ++i) {
        // Filling can leave an L of three, as in "RR/.R", which is refused. A group of two needs
        // no shape check, since its quarters were reached over a shared edge.
        if (cells[i].size() == 3) {
            Fail(error, "container \"" + std::string(text) +
                            "\": a block covers one, two or four quarters");
            return std::nullopt;
        }
        // The scan above has already refused unknown letters, so LetterColour has a value here for
        // everything but '$'.
        ItemData item = kinds[i] == '$'
                            ? MakeItem(TypeName(DocumentItemType::Candy), "", 0)
                            : MakeItem(TypeName(DocumentItemType::Jelly),
                                       Common::JellyTypeName(*LetterColour(kinds[i])), 0);
        item.occupied_cell_points = cells[i];
        blocks.push_back(std::move(item));
    }
    // Ice becomes the single top-level item and the blocks move inside it: "F2:RG/BY" gives one
    // item of level 2 containing four. Without a prefix the blocks are the top level themselves,
    // and "../.." gives an empty collection without an error.
    if (obstacle == 'F') {
        ItemData ice = MakeItem(TypeName(DocumentItemType::IcedContainer), "", level);
        ice.contained_item_data_collection = std::move(blocks);
        result.ItemDataCollection.push_back(std::move(ice));
    } else {
        result.ItemDataCollection = std::move(blocks);
    }
    return result;
}

std::optional<LevelItemContainer> ParseContainerContent(std::string_view text, std::string* error) {
    auto document = ParseContainerNotation(text, error);
    if (!document) return std::nullopt;
    // The notation accepts "../.." as an empty document, but there is no runtime content to make
    // from it, so it is refused here. The conversion below can also come back empty and gets the
    // same message.
    if (document->ItemDataCollection.empty()) {
        Fail(error, "container \"" + std::string(text) + "\" holds nothing");
        return std::nullopt;
    }
    CellContainerData cell;
    cell.ItemContainerData = *document;
    auto content = LevelDataAdapter::ConvertLevelItemContainer(cell);
    if (!content) Fail(error, "container \"" + std::string(text) + "\" holds nothing");
    return content;
}

// Starts from free quarters and lets each block stamp its character on the slots it occupies. A
// wooden box returns early as its level alone; any block that is not a jelly is written as '$'.
std::string ContainerNotation(const BaseBlockContainer& container) {
    std::string prefix;
    BlockContainerType kind = container.GetBlockContainerType();
    if (kind == BlockContainerType::Wooden) return "W" + std::to_string(container.GetLevel());
    if (kind == BlockContainerType::Frozen)
        prefix = "F" + std::to_string(container.GetLevel()) + ":";
    char quarter[2][2] = {{'.', '.'}, {'.', '.'}};
    std::string used;
    for (const BaseBlock* block : container.GetAllBlocks()) {
        char c = '$';
        if (const auto* jelly = dynamic_cast<const JellyBlock*>(block)) {
            c = ColourLetter(jelly->type);
            // With two red blocks the first is written 'R' and the second 'r'; side by side, two
            // 'R's would be read back as one block.
            if (used.find(c) != std::string::npos) c = static_cast<char>(std::tolower(c));
            // The letter is asked for again because c may now be lower case, and the search above
            // compares against the unchanged letter.
            used.push_back(ColourLetter(jelly->type));
        }
        // A container never holds a null block; the analyzer only infers one from the
        // failed cast above.
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
        for (const BlockSlot* slot : block->GetOccupiedSlots())
            quarter[slot->x][slot->y] = c;
    }
    std::string text = prefix;
    text += quarter[0][1];
    text += quarter[1][1];
    text += '/';
    text += quarter[0][0];
    text += quarter[1][0];
    return text;
}

}  // namespace Tavo::Features::GamePlay
