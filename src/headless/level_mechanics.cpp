/*
 * Summarises a catalogue level as sizes, counts and short texts. DescribeLevelMechanics parses the
 * level document, walks its start layout, then lets the custom configuration replace objectives
 * and budget before the objectives are counted and described. Tags condenses the finished result
 * into words.
 */
#include "headless/level_mechanics.h"

#include <algorithm>

#include "level_data/common_types.h"
#include "level_data/level_data.h"

namespace Tavo::Features::GamePlay {

using Common::ItemType;
using Common::JellyType;

// The order is fixed and each tie square adds its own tag, so candies, ice up to level 2 and two
// ties of width 4 give "candy ice2 tie4 tie4".
std::string LevelMechanics::Tags() const {
    std::string tags;
    auto add = [&](const std::string& tag) {
        if (!tags.empty()) tags += ' ';
        tags += tag;
    };
    if (candies) add("candy");
    if (iceCount) add("ice" + std::to_string(iceMaxLevel));
    if (woodCount) add("wood" + std::to_string(woodMaxLevel));
    for (int tie : ties)
        add("tie" + std::to_string(tie));
    if (colourObjectives) add("colour");
    if (rainbowBlocks) add("rainbow");
    return tags.empty() ? "jelly" : tags;
}

namespace {

std::string DescribeObjective(const LevelObjective& o) {
    std::string amount = std::to_string(o.amount);
    switch (o.itemType) {
        case ItemType::Candy:
            return amount + " candies";
        case ItemType::Frozen:
            return amount + " ice";
        case ItemType::WOODEN:
            return amount + " boxes";
        case ItemType::Jelly:
            // Both values mean that no particular colour is asked for, so none is named.
            if (o.jellyType == JellyType::Default || o.jellyType == JellyType::Rainbow)
                return amount + " jellies";
            return amount + " " + Common::JellyTypeName(o.jellyType);
        default:
            return amount + " " + Common::ItemTypeName(o.itemType);
    }
}

}  // namespace

LevelMechanics DescribeLevelMechanics(const GameConfig& config, int levelNumber) {
    LevelMechanics m;
    if (!config.originalLevelConfig) return m;
    const auto& catalogue = *config.originalLevelConfig;
    NormalLevelData data;
    // Returning before any field is filled leaves width at 0, which callers can test for.
    if (!data.LoadDataFromString(catalogue.GetLevelDataInString(levelNumber))) return m;
    // The move override is looked up by this id, whereas objectives and tie squares go by the
    // level number; the two need not be equal.
    const int id = catalogue.GetLevelID(levelNumber);
    m.width = data.GetGridSize().x;
    m.height = data.GetGridSize().y;
    m.colours = static_cast<int>(data.GetJellyTypeProbabilities().size());
    // A candy entry with zero weight does not count as generated.
    for (const auto& [type, weight] : data.GetItemTypeProbabilities())
        if (type == ItemType::Candy && weight > 0) m.candies = true;

    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y) {
            const LevelItemContainer* c = data.GetLevelItemContainerAt(x, y);
            if (!c) continue;
            ++m.startContainers;
            // Wood is tested first, so a container with both levels set counts as wood only.
            if (c->woodenLevel > 0) {
                ++m.woodCount;
                m.woodMaxLevel = std::max(m.woodMaxLevel, c->woodenLevel);
            } else if (c->frozenLevel > 0) {
                ++m.iceCount;
                m.iceMaxLevel = std::max(m.iceMaxLevel, c->frozenLevel);
            }
            for (const LevelItemData& item : c->levelItemDataCollection) {
                if (item.itemType == ItemType::Candy) m.candies = true;
                if (item.itemType == ItemType::Jelly && item.jellyType == JellyType::Rainbow)
                    ++m.rainbowBlocks;
            }
        }

    std::vector<LevelObjective> objectives = data.GetLevelObjectives();
    // The computed budget is the value handed to the override lookup below, so it must come first.
    m.budget = ComputeMoveBudget(levelNumber, data.GetMoveCount());
    if (config.customLevelConfig) {
        const auto& custom = *config.customLevelConfig;
        objectives = custom.GetLevelObjectives(objectives, levelNumber);
        m.budget = custom.GetMoveCount(m.budget, id);
        // Both end columns belong to the square, hence the + 1: from x 1 to x 4 is 4 containers
        // wide.
        if (const auto* ties = custom.GetSquareData(levelNumber))
            for (const auto& tie : *ties)
                m.ties.push_back(tie.endPoint.x - tie.startPoint.x + 1);
    }
    for (const LevelObjective& o : objectives) {
        // Objectives with nothing to collect are left out of the flags, the count and the text
        // alike.
        if (o.amount <= 0) continue;
        if (o.itemType == ItemType::Candy) m.candies = true;
        if (o.itemType == ItemType::Jelly && o.jellyType != JellyType::Default &&
            o.jellyType != JellyType::Rainbow)
            ++m.colourObjectives;
        if (!m.objectives.empty()) m.objectives += ", ";
        m.objectives += DescribeObjective(o);
    }
    return m;
}

}  // namespace Tavo::Features::GamePlay
