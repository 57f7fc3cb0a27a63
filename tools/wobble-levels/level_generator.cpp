// Sections: the plan, start layouts, one candidate, playing and tuning, a slot.
#include "level_generator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "engine/json_record.h"
#include "engine/runtime.h"
#include "headless/container_notation.h"
#include "headless/headless_level.h"
#include "headless/level_autoplay.h"
#include "level_data/custom_level_check.h"
#include "level_data/level_check.h"
#include "level_data/level_data.h"
#include "level_data/level_document.h"

namespace WobbleLevels {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::LevelV2::CustomLevelConfig;
using Tavo::Features::LevelV2::CustomLevelModel;

// ---- the plan ----------------------------------------------------------------------

std::string WhySlotUnusable(const SlotSpec& s) {
    // The height counts the hidden top row, so 5 to 13 means 4 to 12 visible rows. Later code
    // relies on these limits instead of checking again, so a new bound here must also suit the
    // layouts and the letter table.
    if (s.width < 3 || s.width > 9 || s.height < 5 || s.height > 13)
        return "expected a board from 3 x 5 to 9 x 13";
    if (s.colours < 2 || s.colours > 10) return "expected 2 to 10 colours";
    // Integer division sets the limit: a height of 9 allows 4 start rows, a height of 6 allows 2.
    if (s.startRows < 0 || s.startRows > (s.height - 1) / 2)
        return "startRows must leave half the visible board free";
    // The smallest board is 3 wide, so a tie of 3 fits whatever width passed the check above.
    if (s.tie != 0 && (s.tie < 3 || s.tie > std::min(5, s.width)))
        return "tie must be 0 or 3 to 5 and fit the board";
    if (s.tie && s.startRows < 1) return "a tie needs start containers";
    if (s.colourTargets < 0 || s.colourTargets > std::min(2, s.colours))
        return "expected 0 to 2 colour objectives";
    // Written as the negation of what is wanted, so a NaN bound is refused too; separate "less
    // than" tests would let it through.
    if (!(s.low >= 0 && s.low <= s.high && s.high <= 1)) return "expected 0 <= low <= high <= 1";
    if (s.iceLevel < 1 || s.woodLevel < 1 || s.ice < 0 || s.wood < 0)
        return "obstacle counts are 0 or more and levels 1 or more";
    return {};
}

// Stops at the first bad entry and returns nothing for the whole plan, with the entry's zero-based
// index in the message. Callers never get a partly read plan.
std::optional<std::vector<SlotSpec>> ReadPlan(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    };
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // turns into an ordinary failure.
    nlohmann::json plan = nlohmann::json::parse(text, nullptr, false);
    if (plan.is_discarded() || !plan.is_array()) return fail("the plan is not a JSON list");
    std::vector<SlotSpec> slots;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto& j = plan[i];
        if (!j.is_object()) return fail("plan entry " + std::to_string(i) + " is not an object");
        SlotSpec s;
        // A missing key keeps the SlotSpec default, but a key holding the wrong type makes value()
        // throw, hence the catch. Unknown keys are not reported, so a misspelt field silently
        // leaves its default in place.
        try {
            // The default is the entry's one-based position. It has to be read before the seed,
            // whose own default is taken from it.
            s.level = j.value("level", static_cast<int>(i) + 1);
            s.width = j.value("width", s.width);
            s.height = j.value("height", s.height);
            s.colours = j.value("colours", s.colours);
            s.layout = j.value("layout", s.layout);
            s.startRows = j.value("startRows", s.startRows);
            s.jellies = j.value("jellies", s.jellies);
            s.candy = j.value("candy", s.candy);
            s.candies = j.value("candies", s.candies);
            s.ice = j.value("ice", s.ice);
            s.iceLevel = j.value("iceLevel", s.iceLevel);
            s.wood = j.value("wood", s.wood);
            s.woodLevel = j.value("woodLevel", s.woodLevel);
            s.tie = j.value("tie", s.tie);
            s.colourTargets = j.value("colourTargets", s.colourTargets);
            s.colourAmount = j.value("colourAmount", s.colourAmount);
            s.rainbow = j.value("rainbow", s.rainbow);
            s.moves = j.value("moves", s.moves);
            s.low = j.value("low", s.low);
            s.high = j.value("high", s.high);
            s.seed = j.value("seed", static_cast<std::uint32_t>(s.level));
            s.keep = j.value("keep", false);
        } catch (const nlohmann::json::exception& e) {
            return fail("plan entry " + std::to_string(i) + ": " + e.what());
        }
        std::string where =
            "plan entry " + std::to_string(i) + " (level " + std::to_string(s.level) + "): ";
        if (s.level < 1) return fail(where + "level must be 1 or more");
        // A kept slot builds no board, so its other fields are not checked; only the level has to
        // be valid.
        if (s.keep) {
            slots.push_back(s);
            continue;
        }
        if (std::string why = WhySlotUnusable(s); !why.empty()) return fail(where + why);
        slots.push_back(s);
    }
    return slots;
}

// ---- start layouts -----------------------------------------------------------------

namespace {

// One letter per colour, ten in all, which matches the upper colour limit in WhySlotUnusable.
// RandomContent takes a prefix of this string, so raising that limit means adding letters here as
// well.
constexpr std::string_view kLetters = "RGBYPOCMLK";

// How many start containers stand in each column.
std::vector<int> ColumnHeights(const SlotSpec& s, std::mt19937& rng) {
    const int w = s.width, r = s.startRows;
    // All columns start at the full height and the shapes below change that. "rows", "checker" and
    // unknown names match no branch and stay flat; the checker holes are cut later in
    // MakeStartBoard.
    std::vector<int> h(w, r);
    if (r == 0) return h;
    // A tie needs a full bottom row; the gap and walls shapes would break it.
    const std::string l = s.tie && (s.layout == "gap" || s.layout == "walls") ? "towers" : s.layout;
    if (l == "towers") {
        for (int x = 0; x < w; ++x)
            h[x] = x % 2 == 0 ? r : std::max(1, r - 1);
    } else if (l == "stairs") {
        // Multiplying before dividing makes the steps even: width 6 and 3 rows give 1,1,2,2,3,3,
        // or the mirror image. The result stays within 1 to r because x is less than w.
        bool up = rng() % 2;
        for (int x = 0; x < w; ++x)
            h[x] = 1 + (up ? x : w - 1 - x) * r / w;
    } else if (l == "cup") {
        // Width 6 and 4 rows give 4,3,2,2,3,4. The floor of 1 keeps the bottom row full, which a
        // tie depends on.
        for (int x = 0; x < w; ++x)
            h[x] = (x == 0 || x == w - 1) ? r : std::max(1, r - 2 + (x == 1 || x == w - 2));
    } else if (l == "pyramid") {
        // Width 6 and 3 rows give 1,2,3,3,2,1.
        for (int x = 0; x < w; ++x) {
            int fromEdge = std::min(x, w - 1 - x);
            h[x] = std::min(r, 1 + fromEdge);
        }
    } else if (l == "gap") {
        // An odd width empties just the middle column. An even one also lowers its left neighbour:
        // width 6 and 3 rows give 3,3,1,0,3,3.
        h[w / 2] = 0;
        if (w % 2 == 0) h[w / 2 - 1] = std::max(0, r - 2);
    } else if (l == "walls") {
        // Inner columns can drop to zero: with 2 rows only the two outer columns hold anything.
        for (int x = 1; x + 1 < w; ++x)
            h[x] = std::max(0, r - 2);
    }
    return h;
}

// One candidate's start board: a notation per node ("" for empty).
struct StartBoard {
    int width = 0;
    // Row 0 is the bottom of the board, and a column is filled upwards from there.
    std::vector<std::vector<std::string>> cells;  // [x][y]
};

// Quarter letters of a plain content "TT/BB": (top-left, top-right, bottom-left,
// bottom-right).
char Quarter(const std::string& c, int qx, int qy) {
    // Skips an ice prefix, so "F2:RG/BB" is read as "RG/BB".
    auto colon = c.find(':');
    std::string body = colon == std::string::npos ? c : c.substr(colon + 1);
    // A wooden box such as "W1" has no quarters; the dot returned for it matches nothing in
    // Touches.
    if (body.size() != 5) return '.';
    return body[qy == 1 ? static_cast<std::size_t>(qx) : static_cast<std::size_t>(3 + qx)];
}

bool Touches(char a, char b) {
    return a != '.' && a != '$' && a == b;
}

// Needs at least 2 colours. The choice is between 2 shapes for two colours, 5 for three and 6 for
// four or more. With the pool shuffled to R, G, B the five are RG/RG, RR/GG, RG/BB, RR/GB and
// RG/RB.
std::string RandomContent(int colours, std::mt19937& rng) {
    std::vector<char> pool(kLetters.begin(), kLetters.begin() + colours);
    std::shuffle(pool.begin(), pool.end(), rng);
    const char a = pool[0], b = pool[1];
    // The fallbacks only keep the index inside the pool; shapes using c or d are added only when
    // there are enough colours.
    const char c = colours > 2 ? pool[2] : pool[0];
    const char d = colours > 3 ? pool[3] : pool[1];
    std::vector<std::string> shapes = {std::string{a, b, '/', a, b}, std::string{a, a, '/', b, b}};
    if (colours > 2) {
        shapes.push_back(std::string{a, b, '/', c, c});
        shapes.push_back(std::string{a, a, '/', b, c});
        shapes.push_back(std::string{a, b, '/', a, c});
    }
    if (colours > 3) shapes.push_back(std::string{a, b, '/', c, d});
    return shapes[rng() % shapes.size()];
}

// The steps depend on their order: contents first, then the tie's place, then obstacles outside
// it, then candies and rainbows on what is still plain, and the tie marker last. They all draw
// from the same rng, so moving or adding a draw changes the boards that a given seed produces.
StartBoard MakeStartBoard(const SlotSpec& s, std::mt19937& rng) {
    StartBoard board;
    board.width = s.width;
    board.cells.assign(s.width, std::vector<std::string>(s.height));
    std::vector<int> heights = ColumnHeights(s, rng);
    std::vector<std::pair<int, int>> nodes;
    for (int x = 0; x < s.width; ++x)
        for (int y = 0; y < heights[x]; ++y) {
            // Only the top container of a column is dropped, and only above the bottom row, so
            // ties still find a full row. With 2 rows the heights become 1,2,1,2 and so on.
            if (s.layout == "checker" && y == heights[x] - 1 && y > 0 && (x + y) % 2) continue;
            nodes.push_back({x, y});
        }
    // Contents whose touching quarters never share a colour, so play starts quiet.
    for (auto [x, y] : nodes) {
        std::string content;
        // Nodes come column by column and bottom up, so only the left and lower neighbours are
        // filled already and need comparing. After 40 clashing draws the last one is used as it
        // is, which keeps the loop finite when there are few colours.
        for (int attempt = 0; attempt < 40; ++attempt) {
            content = RandomContent(s.colours, rng);
            bool clash = false;
            if (x > 0 && !board.cells[x - 1][y].empty())
                for (int qy = 0; qy < 2; ++qy)
                    clash |=
                        Touches(Quarter(board.cells[x - 1][y], 1, qy), Quarter(content, 0, qy));
            // The top quarters of the container below meet the bottom quarters of the new one,
            // hence row 1 against row 0.
            if (y > 0 && !board.cells[x][y - 1].empty())
                for (int qx = 0; qx < 2; ++qx)
                    clash |=
                        Touches(Quarter(board.cells[x][y - 1], qx, 1), Quarter(content, qx, 0));
            if (!clash) break;
        }
        board.cells[x][y] = content;
    }
    // Ties bind plain containers of the bottom row; keep them free of obstacles.
    int tieStart = -1;
    if (s.tie) {
        std::vector<int> starts;
        // Collects the left ends of all filled stretches long enough for the tie. Width 6 with a
        // tie of 4 and a full row gives 0, 1 and 2.
        for (int x0 = 0; x0 + s.tie <= s.width; ++x0) {
            bool ok = true;
            for (int x = x0; x < x0 + s.tie; ++x)
                ok &= !board.cells[x][0].empty();
            if (ok) starts.push_back(x0);
        }
        if (!starts.empty()) tieStart = starts[rng() % starts.size()];
    }
    auto inTie = [&](int x, int y) {
        return tieStart >= 0 && y == 0 && x >= tieStart && x < tieStart + s.tie;
    };
    std::vector<std::pair<int, int>> free;
    for (auto [x, y] : nodes)
        if (!inTie(x, y)) free.push_back({x, y});
    // The shuffle must come before the stable sort: the sort orders by row and keeps the random
    // order within a row.
    std::shuffle(free.begin(), free.end(), rng);
    // Obstacles go low first: they are worn down by merges beside them.
    std::stable_sort(free.begin(), free.end(), [](auto a, auto b) { return a.second < b.second; });
    std::size_t next = 0;
    std::vector<std::pair<int, int>> placed;
    // Entries before `next` are used up. The wood and ice loops share this state, so the two kinds
    // never land on the same node and are also kept apart from each other.
    auto take = [&]() -> std::optional<std::pair<int, int>> {
        // Spread obstacles: skip nodes right beside one already placed when possible.
        for (std::size_t i = next; i < free.size(); ++i) {
            auto [x, y] = free[i];
            bool beside = false;
            for (auto [px, py] : placed)
                beside |= std::abs(px - x) + std::abs(py - y) == 1;
            // The last entry is taken even when it touches an obstacle, so spacing gives way
            // before the count does. Nothing is returned only when the free nodes have run out.
            if (!beside || i + 1 == free.size()) {
                std::swap(free[next], free[i]);
                placed.push_back(free[next]);
                return free[next++];
            }
        }
        return std::nullopt;
    };
    // Wood goes first and replaces the whole content, while ice below only puts a prefix before
    // it, as in "F1:RG/BB".
    for (int i = 0; i < s.wood; ++i)
        if (auto n = take()) board.cells[n->first][n->second] = "W" + std::to_string(s.woodLevel);
    for (int i = 0; i < s.ice; ++i)
        if (auto n = take())
            board.cells[n->first][n->second] =
                "F" + std::to_string(s.iceLevel) + ":" + board.cells[n->first][n->second];
    // Candies and rainbow quarters replace one quarter of plain containers.
    std::vector<std::pair<int, int>> plain;
    // The colon marks ice and a leading W marks wood. Tied containers pass this test, so they can
    // still receive a candy or rainbow quarter.
    for (auto [x, y] : nodes)
        if (board.cells[x][y].find(':') == std::string::npos && board.cells[x][y][0] != 'W')
            plain.push_back({x, y});
    std::shuffle(plain.begin(), plain.end(), rng);
    std::size_t p = 0;
    // Uses up one container per call, so a container gets at most one special quarter. Once the
    // list is empty, further requests are dropped quietly.
    auto mark = [&](char letter) {
        if (p >= plain.size()) return;
        auto [x, y] = plain[p++];
        std::string& c = board.cells[x][y];
        c[rng() % 2 == 0 ? 0 : 1] = letter;  // a top quarter: it is seen first
    };
    // Half the candy objective, but at most a third of the plain containers, which leaves room for
    // rainbows: an objective of 10 with 12 plain containers places min(5, 4) = 4.
    int startCandies = s.candy ? std::min(s.candies / 2, static_cast<int>(plain.size()) / 3) : 0;
    for (int i = 0; i < startCandies; ++i)
        mark('$');
    for (int i = 0; i < s.rainbow; ++i)
        mark('*');
    // Only the leftmost tied cell carries the marker. MakeCandidate must cut it off before
    // parsing, as it is not part of the content.
    if (tieStart >= 0) board.cells[tieStart][0] += "|tie";  // marker read by the caller
    return board;
}

// ---- one candidate -----------------------------------------------------------------

struct Candidate {
    OriginalLevelData doc;
    // Set only when the slot has a tie or colour objectives. The move count is in neither member
    // yet; ConfigFor and GenerateSlot fill it in.
    std::optional<CustomLevelModel> model;
};

Objective MakeObjective(const std::string& type, int amount) {
    Objective o;
    o.ItemIdentifier.item_type = type;
    o.Amount = amount;
    return o;
}

// `scale` is the feedback from earlier attempts: it sizes the objectives in both directions, but
// the obstacles only downwards. Returns nothing when a notation does not parse or a wanted tie
// found no place.
std::optional<Candidate> MakeCandidate(const SlotSpec& spec, double scale, std::mt19937& rng) {
    SlotSpec s = spec;
    if (scale < 1.0) {  // a level that could not be won also gets fewer obstacles
        // Truncates but keeps at least one of a mechanic that was asked for: 5 at scale 0.85
        // becomes 4, and 1 stays 1.
        s.ice = s.ice ? std::max(1, static_cast<int>(s.ice * scale)) : 0;
        s.wood = s.wood ? std::max(1, static_cast<int>(s.wood * scale)) : 0;
    }
    Candidate c;
    OriginalLevelData& doc = c.doc;
    doc.editor_version = 4;
    doc.grid_size = {s.width, s.height};
    doc.item_type_probabilities.Set("JELLY", 10.0f);
    doc.item_type_probabilities.Set("CANDY", s.candy ? 1.5f : 0.0f);
    Engine::OrderedMap<std::string, float> weights;
    // Pool names count from 1 while the weight keys count from 0. Equal weights favour no colour.
    for (int i = 0; i < s.colours; ++i) {
        doc.jelly_color_pool.push_back("Color" + std::to_string(i + 1));
        weights.Set(std::to_string(i), 10.0f);
    }
    doc.jelly_color_count_probabilities.Set("0", weights);

    StartBoard board = MakeStartBoard(s, rng);
    // The objectives count the obstacles that found a node, not those asked for.
    s.ice = s.wood = 0;
    for (const auto& column : board.cells)
        for (const std::string& cell : column) {
            // The first character is enough, because neither F nor W is a colour letter or a
            // special quarter.
            if (!cell.empty() && cell[0] == 'F') ++s.ice;
            if (!cell.empty() && cell[0] == 'W') ++s.wood;
        }
    int tieStart = -1;
    for (int x = 0; x < s.width; ++x)
        for (int y = 0; y < s.height; ++y) {
            std::string text = board.cells[x][y];
            if (text.empty()) continue;
            if (auto bar = text.find("|tie"); bar != std::string::npos) {
                tieStart = x;
                text = text.substr(0, bar);
            }
            auto content = ParseContainerNotation(text);
            if (!content) return std::nullopt;
            CellContainerData cell;
            // Row by row from the bottom: on a board 6 wide, column 2 of row 1 is index 8.
            cell.Index = y * s.width + x;
            cell.ItemContainerData = *content;
            doc.cell_container_data_collection.push_back(std::move(cell));
        }
    // Rounds to the nearest whole number, unlike the obstacle counts: 30 at scale 1.3 becomes 39.
    // The floor of 1 is why the lines below test for zero first; otherwise an objective that was
    // switched off would come back as 1.
    auto scaled = [&](int amount) {
        return std::max(1, static_cast<int>(std::lround(amount * scale)));
    };
    const int jellies = s.jellies > 0 ? scaled(s.jellies) : 0;
    const int candies = s.candy && s.candies > 0 ? scaled(s.candies) : 0;
    bool needsOverride = s.tie || s.colourTargets;
    if (!needsOverride) {
        if (s.ice) doc.objectives.push_back(MakeObjective("ICED_CONTAINER", s.ice));
        if (s.wood) doc.objectives.push_back(MakeObjective("WOODEN_BOX", s.wood));
        if (candies) doc.objectives.push_back(MakeObjective("CANDY", candies));
        if (jellies) doc.objectives.push_back(MakeObjective("JELLY", jellies));
        // A slot without any objective gets a fixed 20 jellies, which `scale` does not touch.
        if (doc.objectives.empty()) doc.objectives.push_back(MakeObjective("JELLY", 20));
        return c;
    }
    // Ties and colour objectives live in the overrides (Replace: its own budget and
    // objectives); the document keeps a plain objective for tools that read it alone.
    doc.objectives.push_back(MakeObjective("JELLY", std::max(jellies, 20)));
    CustomLevelModel m;
    m.levelId = s.level;
    m.customType = CustomLevelModel::CustomType::Replace;
    // Despite its name, this field receives the any-colour jelly amount, not the number of rainbow
    // quarters.
    m.rainbowObjective = jellies;
    m.candyObjective = candies;
    m.frozenObjective = s.ice;
    std::vector<int> colours;
    // Colour objectives are drawn from the first six colours at most. Shuffling the list and
    // taking its front gives distinct colours, and WhySlotUnusable keeps the number of targets
    // within the list.
    for (int i = 1; i <= std::min(s.colours, 6); ++i)
        colours.push_back(i);
    std::shuffle(colours.begin(), colours.end(), rng);
    for (int i = 0; i < s.colourTargets; ++i)
        m.particularColorObjectives.push_back(
            {static_cast<Tavo::Features::Common::JellyType>(colours[i]), scaled(s.colourAmount)});
    if (s.tie) {
        if (tieStart < 0) return std::nullopt;
        Tavo::Features::LevelV2::TieSquareModel tie;
        // Both ends are inclusive: a tie of 4 starting at column 1 runs from (1,0) to (4,0).
        tie.startPoint = {tieStart, 0};
        tie.endPoint = {tieStart + s.tie - 1, 0};
        m.tieSquareData.push_back(tie);
    }
    if (m.particularColorObjectives.empty() && !m.rainbowObjective && !m.candyObjective &&
        !m.frozenObjective)
        m.rainbowObjective = 20;
    c.model = m;
    return c;
}

// ---- playing and tuning ------------------------------------------------------------

constexpr int kGenerousBudget = 150;

// The shipped configuration with this candidate as the slot's level, its budget
// `budget` (set through the override or the document's move count).
std::shared_ptr<Tavo::GameConfig> ConfigFor(const Candidate& c, const SlotSpec& s, int moveCount,
                                            const Tavo::GameConfig& shipped) {
    // The document and the shipped configuration are both copied, so one candidate can be tried
    // with several move counts without leaving traces.
    OriginalLevelData doc = c.doc;
    doc.move_count = moveCount;
    auto base = std::make_shared<Tavo::GameConfig>(shipped);
    auto config = HeadlessLevel::ConfigWithDocument(s.level, Engine::Json::ToJson(doc), base);
    auto custom = std::make_shared<CustomLevelConfig>();
    if (c.model) {
        CustomLevelModel m = *c.model;
        // The override holds the finished budget while the document holds the raw move count. Both
        // go through ComputeMoveBudget for the same count, and GenerateSlot must store them the
        // same way.
        m.move = ComputeMoveBudget(s.level, moveCount);
        custom->customLevelData.push_back(m);
    }
    // Assigned even when empty, so that a shipped override for this level cannot affect the
    // candidate.
    config->customLevelConfig = custom;
    return config;
}

// Only the first call uses `config`; later ones return the existing level unchanged. MovesToWin
// therefore has to call UseConfig after this before it plays.
HeadlessLevel& Level(const std::shared_ptr<Tavo::GameConfig>& config) {
    static std::unique_ptr<HeadlessLevel> level;  // one per worker process
    if (!level) level = std::make_unique<HeadlessLevel>(config);
    return *level;
}

// The moves each game needed to win with a generous budget (-1 for a loss).
std::vector<int> MovesToWin(const Candidate& c, const SlotSpec& s, const GeneratorSettings& g,
                            const Tavo::GameConfig& shipped) {
    auto config = ConfigFor(c, s, kGenerousBudget, shipped);
    HeadlessLevel& level = Level(config);
    HeadlessLevel::UseConfig(config);
    std::vector<int> moves;
    for (int i = 0; i < g.seeds; ++i) {
        // Candidates all play the same run of seeds, 1001 to 1040 by default, so their rates are
        // compared on equal terms.
        PlayResult r = PlayLevel(level, s.level, g.firstSeed + static_cast<std::uint32_t>(i),
                                 Policy::HumanLike, 400000, kBotFramesPerStep);
        moves.push_back(r.won ? r.movesUsed : -1);
    }
    return moves;
}

// Losses count as games but not as wins: moves of 12, -1, 18 and 25 with a budget of 18 give 2 of
// 4, or 0.5.
double RateAt(const std::vector<int>& moves, int budget) {
    int wins = 0;
    for (int m : moves)
        if (m >= 0 && m <= budget) ++wins;
    return moves.empty() ? 0.0 : static_cast<double>(wins) / moves.size();
}

// Checks the document as the catalogue would serve it, and the override against that same
// catalogue. A single warning is enough to refuse, and only the first issue is passed on in `why`.
bool LintsClean(const Candidate& c, const SlotSpec& s, int moveCount,
                const Tavo::GameConfig& shipped, std::string* why) {
    auto config = ConfigFor(c, s, moveCount, shipped);
    const auto& catalogue = *config->originalLevelConfig;
    std::vector<LevelIssue> issues =
        LevelDocumentCheck::Check(catalogue.GetLevelDataInString(s.level), "candidate");
    auto custom = CustomLevelCheck::Check(*config->customLevelConfig, catalogue, "candidate");
    issues.insert(issues.end(), custom.begin(), custom.end());
    if (issues.empty()) return true;
    if (why) *why = issues.front().ToString();
    return false;
}

}  // namespace

// ---- a slot ------------------------------------------------------------------------

std::optional<GeneratedLevel> GenerateSlot(const SlotSpec& slot, const GeneratorSettings& g,
                                           const Tavo::GameConfig& shipped, std::string* note) {
    // The slot's seed alone starts the sequence, so the same slot and settings repeat the same
    // attempts. Unsigned arithmetic wraps harmlessly for large seeds.
    std::mt19937 rng(slot.seed * 7919u + 17u);
    std::optional<GeneratedLevel> best;
    double scale = 1.0;
    const double middle = (slot.low + slot.high) / 2.0;
    std::string why = "no candidate could be built";
    int tried = 0;
    // Rejected attempts mostly serve to correct `scale`, so there are four tries per wanted
    // candidate: 16 with the default of 4.
    for (int attempt = 0; attempt < g.candidates * 4; ++attempt) {
        ++tried;
        auto candidate = MakeCandidate(slot, scale, rng);
        if (!candidate) continue;
        std::vector<int> moves = MovesToWin(*candidate, slot, g, shipped);
        std::vector<int> wins;
        for (int m : moves)
            if (m >= 0) wins.push_back(m);
        std::sort(wins.begin(), wins.end());
        // If all games are won within 6 moves, no sensible budget can lower the rate, so the
        // objectives grow instead.
        if (!wins.empty() && wins.size() == moves.size() && wins.back() <= 6) {
            why = "won in a handful of moves whatever the budget";
            scale *= 1.3;
            continue;
        }
        // A smaller budget can only lose more games, so too few wins here rules the candidate out.
        // With low at 0.6 and 40 games, 23 wins are too few and 24 pass.
        if (static_cast<double>(wins.size()) < slot.low * moves.size()) {
            // Lost for want of room, not of moves: ask for less next time.
            why = "even a generous budget wins only " + std::to_string(wins.size()) + " of " +
                  std::to_string(moves.size());
            scale *= 0.85;
            continue;
        }
        // Objectives sized so that a win takes about the moves the slot asks for.
        if (slot.moves > 0) {
            double typical = wins[wins.size() / 2];
            if (typical < 0.8 * slot.moves || typical > 1.3 * slot.moves) {
                why = "a win takes " + std::to_string(static_cast<int>(typical)) +
                      " moves, not about " + std::to_string(slot.moves);
                // Corrects in proportion, within limits: 20 moves wanted and 40 measured asks for
                // 0.5 but applies 0.6, so one measurement cannot shrink the level too far.
                scale *= std::clamp(slot.moves / typical, 0.6, 2.5);
                continue;
            }
        }
        // The smallest document move count whose budget reaches the middle of the band.
        std::size_t needed = static_cast<std::size_t>(std::ceil(middle * moves.size()));
        needed = std::clamp<std::size_t>(needed, 1, wins.size());
        int wanted = std::max(5, wins[needed - 1]);
        int moveCount = 1;
        // Ends only because the budget rises with the move count, so a change to ComputeMoveBudget
        // must keep that property.
        while (ComputeMoveBudget(slot.level, moveCount) < wanted)
            ++moveCount;
        // The budget moves in steps; take the neighbour that lands nearer the middle.
        double rate = RateAt(moves, ComputeMoveBudget(slot.level, moveCount));
        if (moveCount > 1) {
            double lower = RateAt(moves, ComputeMoveBudget(slot.level, moveCount - 1));
            // With a middle of 0.75, a rate of 0.85 here and 0.70 one step lower, the lower count
            // is chosen. An equal distance keeps the higher one, and a budget below 5 is not
            // accepted.
            if (std::abs(lower - middle) < std::abs(rate - middle) &&
                ComputeMoveBudget(slot.level, moveCount - 1) >= 5) {
                --moveCount;
                rate = lower;
            }
        }
        if (rate < slot.low || rate > slot.high) {
            why = "the budget steps miss the band (" + std::to_string(rate) + ")";
            // Games that all end within a move or two of each other: a longer level
            // spreads them out.
            if (rate > slot.high) scale *= 1.2;
            continue;
        }
        // A lint failure leaves `scale` alone, since it says nothing about difficulty; the next
        // attempt just draws another board.
        if (!LintsClean(*candidate, slot, moveCount, shipped, &why)) continue;
        GeneratedLevel level;
        OriginalLevelData doc = candidate->doc;
        doc.move_count = moveCount;
        // Five moves either side of the chosen count, but not below 1: a count of 3 gives 1 to 8.
        doc.min_move_count = std::max(1, moveCount - 5);
        doc.max_move_count = moveCount + 5;
        level.document = Engine::Json::ToJson(doc, 2) + "\n";
        if (candidate->model) {
            level.override = *candidate->model;
            level.override->move = ComputeMoveBudget(slot.level, moveCount);
        }
        level.winRate = rate;
        level.budget = ComputeMoveBudget(slot.level, moveCount);
        // The strict comparison keeps the earlier of two equally good candidates.
        if (!best || std::abs(rate - middle) < std::abs(best->winRate - middle)) best = level;
        // Within 3 percentage points of the middle, further games are not worth their time.
        if (std::abs(rate - middle) < 0.03) break;
    }
    if (!best) {
        // `why` holds the reason of the latest rejected attempt, not a list of them all.
        if (note) *note = why;
        return std::nullopt;
    }
    best->candidatesTried = tried;
    return best;
}

}  // namespace WobbleLevels
