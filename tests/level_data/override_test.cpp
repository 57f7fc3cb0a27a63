// Per-level overrides of the move budget and the objectives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "level_data/custom_level_config.h"
#include "level_data/level_loader.h"

using namespace Tavo::Features::GamePlay;
using Tavo::Features::LevelV2::CustomLevelConfig;
using Tavo::Features::LevelV2::CustomLevelModel;
using Type = CustomLevelModel::CustomType;
using ::testing::ElementsAre;

namespace {

// Sets just the level and the type; each test then fills in the amounts it needs, so fields it
// leaves out keep their defaults.
CustomLevelModel Model(int level, Type type) {
    CustomLevelModel model;
    model.levelId = level;
    model.customType = type;
    return model;
}

// Built without a colour. The Addition test shows that such an objective takes the rainbow amount:
// 20 + 10 = 30.
const LevelObjective kJellyAny{ItemType::Jelly, 20};
const LevelObjective kCandy{ItemType::Candy, 4};
const LevelObjective kFrozen{ItemType::Frozen, 2};

}  // namespace

TEST(OverrideTest, MoveBudget) {
    struct Case {
        Type type;
        int move;
        int budget;
        int expected;
    };
    const Case cases[] = {
        {Type::Replace, 15, 24, 15},     // exactly the override
        {Type::Addition, 3, 24, 27},     // move_count 20 gives 24, plus 3
        {Type::Addition, 5, 999, 1004},  // level 1's budget changes too
        {Type::Addition, -4, 24, 20},
    };
    for (const auto& c : cases) {
        // A fresh config for each case: the first model of a level wins, so in a shared one level
        // 7 would keep answering with the first case's 15.
        CustomLevelConfig config;
        config.customLevelData.push_back(Model(7, c.type));
        // push_back stored its own model, so the move count is set on the stored element through
        // back().
        config.customLevelData.back().move = c.move;
        EXPECT_EQ(config.GetMoveCount(c.budget, 7), c.expected);
        EXPECT_EQ(config.GetMoveCount(c.budget, 8), c.budget);  // no model: unchanged
    }
}

// Replace drops the incoming goals and lists the model's own in a fixed order: particular colours
// as the model holds them, then candy, frozen and rainbow.
TEST(OverrideTest, ReplaceBuildsTheListFromTheModel) {
    CustomLevelConfig config;
    CustomLevelModel model = Model(5, Type::Replace);
    model.particularColorObjectives = {{JellyType::Color3, 8}, {JellyType::Color1, 6}};
    model.candyObjective = 2;
    model.frozenObjective = 0;  // not above 0: left out
    model.rainbowObjective = 30;
    config.customLevelData.push_back(model);
    // The level's own candy goal of 4 has no effect: the result is 2, not 4 + 2 = 6.
    EXPECT_THAT(config.GetLevelObjectives({kJellyAny, kCandy}, 5),
                ElementsAre(LevelObjective(ItemType::Jelly, 8, JellyType::Color3),
                            LevelObjective(ItemType::Jelly, 6, JellyType::Color1),
                            LevelObjective(ItemType::Candy, 2),
                            LevelObjective(ItemType::Jelly, 30, JellyType::Rainbow)));

    // With just one amount set, three incoming goals shrink to one; the kinds left unset add no
    // entry.
    CustomLevelConfig rainbowOnly;
    rainbowOnly.customLevelData.push_back(Model(5, Type::Replace));
    rainbowOnly.customLevelData.back().rainbowObjective = 30;
    EXPECT_THAT(rainbowOnly.GetLevelObjectives({kJellyAny, kCandy, kFrozen}, 5),
                ElementsAre(LevelObjective(ItemType::Jelly, 30, JellyType::Rainbow)));
}

// Addition keeps the incoming order and adds in place: candy 4 + 3 = 7, jelly 20 + 10 = 30, frozen
// 2 + 1 = 3. The Color2 goal has no match, so it goes to the end.
TEST(OverrideTest, AdditionGrowsTheFirstOfEachKindOrAppends) {
    CustomLevelConfig config;
    CustomLevelModel model = Model(4, Type::Addition);
    model.particularColorObjectives = {{JellyType::Color2, 5}};
    model.candyObjective = 3;
    model.frozenObjective = 1;
    model.rainbowObjective = 10;
    config.customLevelData.push_back(model);

    // A second goal of the same kind stays at 9, since growth stops at the first match.
    const LevelObjective secondCandy{ItemType::Candy, 9};
    EXPECT_THAT(config.GetLevelObjectives({kCandy, kJellyAny, secondCandy, kFrozen}, 4),
                ElementsAre(LevelObjective(ItemType::Candy, 7), LevelObjective(ItemType::Jelly, 30),
                            secondCandy, LevelObjective(ItemType::Frozen, 3),
                            LevelObjective(ItemType::Jelly, 5, JellyType::Color2)));

    // Without those kinds, each is appended, even with an amount of 0; a colour
    // objective does not take the rainbow amount.
    CustomLevelConfig zero;
    zero.customLevelData.push_back(Model(4, Type::Addition));
    const LevelObjective red{ItemType::Jelly, 6, JellyType::Color4};
    EXPECT_THAT(
        zero.GetLevelObjectives({red}, 4),
        ElementsAre(red, LevelObjective(ItemType::Candy, 0), LevelObjective(ItemType::Frozen, 0),
                    LevelObjective(ItemType::Jelly, 0, JellyType::Rainbow)));
}

TEST(OverrideTest, LevelWithoutModelKeepsItsObjectivesAndTies) {
    CustomLevelConfig config;
    // This model has no amounts, so if level 9 matched it by mistake, the candy and frozen goals
    // would be lost.
    config.customLevelData.push_back(Model(4, Type::Replace));
    config.customLevelData.back().tieSquareData.push_back({{0, 1}, {2, 1}});
    EXPECT_THAT(config.GetLevelObjectives({kCandy, kFrozen}, 9), ElementsAre(kCandy, kFrozen));
    EXPECT_EQ(config.GetSquareData(9), nullptr);
    // An ASSERT, because the next line dereferences the pointer; null is the answer for a level
    // without a model, as for level 9 above.
    ASSERT_NE(config.GetSquareData(4), nullptr);
    EXPECT_EQ(config.GetSquareData(4)->size(), 1u);
}

// Two models for one level neither stack nor override each other: the earlier one in the vector
// answers, giving 11 and not 22.
TEST(OverrideTest, FirstModelOfALevelWins) {
    CustomLevelConfig config;
    config.customLevelData.push_back(Model(4, Type::Replace));
    config.customLevelData.back().move = 11;
    config.customLevelData.push_back(Model(4, Type::Replace));
    config.customLevelData.back().move = 22;
    EXPECT_EQ(config.GetMoveCount(30, 4), 11);
}

TEST(OverrideTest, MovesFollowTheIdAndObjectivesTheLevelNumber) {
    // Level number 13 of a 12-level catalogue plays id 10.
    CustomLevelConfig config;
    // Each model also carries a decoy for the other lookup. With id and number mixed up, the moves
    // would be 36 + 100 = 136 and the candy goal 99.
    CustomLevelModel byId = Model(10, Type::Replace);
    byId.move = 15;
    byId.candyObjective = 99;
    CustomLevelModel byNumber = Model(13, Type::Addition);
    byNumber.move = 100;
    byNumber.candyObjective = 3;
    config.customLevelData = {byId, byNumber};

    // Builds a new level for each run, because ApplyOverrides changes the level it is given.
    const auto run = [&](const LevelFeatureFlags& flags) {
        NormalLevelData level;
        level.SetLevelID(10);
        level.SetMoveCount(36);
        level.SetLevelObjectives({kCandy});
        LevelLoader::ApplyOverrides(level, config, 13, flags);
        return level;
    };
    // Default flags leave the overrides on: id 10 replaces 36 moves with 15, and number 13 adds 3
    // to the candy goal of 4.
    NormalLevelData both = run({});
    EXPECT_EQ(both.GetMoveCount(), 15);
    EXPECT_EQ(both.GetLevelObjectives().front(), LevelObjective(ItemType::Candy, 7));

    // With both flags off, neither model is applied, though the config still holds them.
    LevelFeatureFlags off;
    off.isHaveLevelV2 = false;
    off.isHaveLevelV3 = false;
    NormalLevelData none = run(off);
    EXPECT_EQ(none.GetMoveCount(), 36);
    EXPECT_THAT(none.GetLevelObjectives(), ElementsAre(kCandy));
}
