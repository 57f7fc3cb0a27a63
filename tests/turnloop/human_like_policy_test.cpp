// The human-like player: a seed replays the same game drop for drop, its noise
// does not disturb the level's own random draws, and it plays differently from the
// greedy player.
#include <gtest/gtest.h>

#include "headless/headless_level.h"
#include "headless/level_autoplay.h"
#include "support/board_fixture.h"
#include "support/level_doc_builder.h"

namespace {

using namespace Tavo::Features::GamePlay;

class HumanLikePolicyTest : public TestSupport::BoardFixture {
protected:
    // A 6 x 9 board with a row of start containers and an objective that takes
    // most of the budget, so a game has many choices.
    static std::string Document() {
        TestSupport::LevelDocBuilder doc(6, 9);
        doc.Moves(25).Objective("JELLY", 60).Colours({"Color1", "Color2", "Color3", "Color4"});
        const char* row[] = {"RG/RG", "BY/BY", "RG/YY", "BB/GR", "YR/YR", "GG/BB"};
        for (int x = 0; x < 6; ++x)
            doc.Cell(x, 0, row[x]);
        return doc.Json();
    }
};

TEST_F(HumanLikePolicyTest, ASeedReplaysTheSameGame) {
    Play(Document());
    for (std::uint32_t seed : {1u, 7u, 42u}) {
        PlayResult first = PlayLevel(Headless(), 2, seed, Policy::HumanLike);
        PlayResult again = PlayLevel(Headless(), 2, seed, Policy::HumanLike);
        ASSERT_TRUE(first.built);
        EXPECT_GT(first.columns.size(), 5u) << "seed " << seed;
        EXPECT_EQ(first.columns, again.columns) << "seed " << seed;
        EXPECT_EQ(first.won, again.won) << "seed " << seed;
        EXPECT_EQ(first.frames, again.frames) << "seed " << seed;
    }
}

TEST_F(HumanLikePolicyTest, PlaysOtherwiseThanTheGreedyPlayer) {
    Play(Document());
    int differing = 0;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        PlayResult human = PlayLevel(Headless(), 2, seed, Policy::HumanLike);
        PlayResult greedy = PlayLevel(Headless(), 2, seed, Policy::Greedy);
        if (human.columns != greedy.columns) ++differing;
    }
    EXPECT_GE(differing, 3) << "the noise should change most games";
}

}  // namespace
