// Fast-forwarded play (several frames of game time per simulated frame) drops in
// the same columns, raises the same events in the same order and ends the same
// way as frame-by-frame play, on boards with every obstacle kind, candies, a
// rainbow block, a tie and a colour objective. The level bot and the generator
// rely on it.
#include <gtest/gtest.h>

#include "headless/headless_level.h"
#include "headless/level_autoplay.h"
#include "support/board_fixture.h"
#include "support/level_doc_builder.h"

namespace {

using namespace Tavo::Features::GamePlay;

struct TestBoard {
    const char* name;
    std::string document;
    // Tells the test body to add a custom level model before play, because the tie and the colour
    // objective are set there and not in the document.
    bool tie = false;
};

std::vector<TestBoard> Boards() {
    TestSupport::LevelDocBuilder plain(5, 8);
    plain.Moves(15).Objective("JELLY", 40);
    for (int x = 0; x < 5; ++x)
        plain.Cell(x, 0, x % 2 ? "RG/RG" : "BB/GR");

    TestSupport::LevelDocBuilder obstacles(6, 9);
    obstacles.Moves(20)
        .Objective("ICED_CONTAINER", 2)
        .Objective("WOODEN_BOX", 2)
        .Objective("CANDY", 3)
        .Objective("JELLY", 20)
        .ItemWeights(10, 2)
        .Colours({"Color1", "Color2", "Color3", "Color4"});
    // Top row of a container comes first: "$G/YY" is a candy and a green quarter over two yellow
    // ones. F2 is a container frozen at level 2, and W1 a wooden box at level 1.
    const char* row[] = {"F2:RG/RG", "BY/BY", "W1", "$G/YY", "W2", "F1:GB/GB"};
    for (int x = 0; x < 6; ++x)
        obstacles.Cell(x, 0, row[x]);

    TestSupport::LevelDocBuilder tied(6, 9);
    tied.Moves(20).Objective("JELLY", 30).Colours({"Color1", "Color2", "Color3", "Color4"});
    const char* tiedRow[] = {"RG/RG", "BY/BY", "R*/GG", "YB/YB", "GR/GR", "BB/YY"};
    for (int x = 0; x < 6; ++x)
        tied.Cell(x, 0, tiedRow[x]);
    return {{"plain", plain.Json()}, {"obstacles", obstacles.Json()}, {"tie", tied.Json(), true}};
}

class FastForwardTest : public TestSupport::BoardFixture,
                        public ::testing::WithParamInterface<TestBoard> {};

TEST_P(FastForwardTest, SameDropsEventsAndOutcome) {
    const TestBoard& board = GetParam();
    if (board.tie) {
        Tavo::Features::LevelV2::CustomLevelModel m;
        m.levelId = 2;
        // Replace works on level 2, the id that PlayLevel is given below. The model has to be in
        // place before Play.
        m.customType = Tavo::Features::LevelV2::CustomLevelModel::CustomType::Replace;
        m.move = 24;
        m.rainbowObjective = 30;
        m.particularColorObjectives = {{Tavo::Features::Common::JellyType::Color2, 8}};
        m.tieSquareData = {{{1, 0}, {4, 0}}};
        custom.customLevelData.push_back(m);
    }
    Play(board.document);
    for (Policy policy : {Policy::Greedy, Policy::HumanLike})
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            // Events pile up in the fixture, so they are cleared before each run and copied after
            // it; otherwise the fast list would also hold the slow run's events.
            ClearEvents();
            PlayResult slow = PlayLevel(Headless(), 2, seed, policy, 400000, 1);
            std::vector<std::string> slowEvents = Names();
            ClearEvents();
            // Same level object, seed and policy as the slow run; only the last argument, the
            // frames per step, differs.
            PlayResult fast = PlayLevel(Headless(), 2, seed, policy, 400000, kBotFramesPerStep);
            std::vector<std::string> fastEvents = Names();
            SCOPED_TRACE(std::string(PolicyName(policy)) + " seed " + std::to_string(seed));
            ASSERT_TRUE(slow.built);
            // Two games that ended at once would match trivially, so at least four drops are
            // required before the comparison means anything.
            EXPECT_GT(slow.columns.size(), 3u);
            EXPECT_EQ(slow.columns, fast.columns);
            EXPECT_EQ(slow.won, fast.won);
            EXPECT_EQ(slow.loss, fast.loss);
            EXPECT_EQ(slow.movesUsed, fast.movesUsed);
            EXPECT_EQ(slowEvents, fastEvents);
            // Cross-multiplied to stay in whole numbers: fast must take less than two thirds of
            // the slow frames. With 900 slow frames, 599 pass and 600 fail.
            EXPECT_LT(fast.frames * 3, slow.frames * 2) << "fast-forward must save frames";
        }
}

INSTANTIATE_TEST_SUITE_P(Boards, FastForwardTest, ::testing::ValuesIn(Boards()),
                         [](const ::testing::TestParamInfo<TestBoard>& info) {
                             // The board name becomes part of the test name, so it must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
