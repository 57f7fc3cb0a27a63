// Every shipped level, with its overrides, loaded into the real board and played to
// the end: the documents build the boards they describe, the ties bind, nothing is
// logged as broken, and the level always comes to a decision.

#include <gtest/gtest.h>

#include "board/level_controller.h"
#include "headless/headless_level.h"
#include "level_data/game_config.h"
#include "support/board_fixture.h"
#include "support/test_env.h"

namespace {

using namespace Tavo::Features::GamePlay;

class ShippedLevelsPlayTest : public TestSupport::BoardFixture,
                              public ::testing::WithParamInterface<int> {};

// Levels in the shipped catalogue (the designed path of 200); the configuration
// test checks that it holds more than nine.
constexpr int kShippedLevels = 200;

// Read once: every case plays one level of the same catalogue.
const std::shared_ptr<Tavo::GameConfig>& Shipped() {
    static const auto config = Tavo::GameConfig::Load(TestSupport::AssetsPath());
    return config;
}

}  // namespace

TEST_P(ShippedLevelsPlayTest, LoadsAsWrittenAndReachesADecision) {
    const int id = GetParam();
    const auto& shipped = Shipped();
    ASSERT_TRUE(shipped->loadErrors.empty());
    const auto* entry = shipped->originalLevelConfig->GetLevelConfigModel(id);
    ASSERT_NE(entry, nullptr);
    custom = *shipped->customLevelConfig;
    Play(entry->GetText(), id);

    NormalLevelData expected;
    ASSERT_TRUE(expected.LoadDataFromString(entry->GetText()));
    const auto size = expected.GetGridSize();
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            EXPECT_EQ(At(x, y).empty(), expected.GetLevelItemContainerAt(x, y) == nullptr)
                << "node " << x << ", " << y;
    EXPECT_EQ(LogCount("cant "), 0) << "a tie square does not bind";
    EXPECT_EQ(LogCount("Can not parse"), 0);
    EXPECT_EQ(LogCount("parse enum failed!"), 0);
    ASSERT_GT(Level().GetLevelData()->GetMoveCount(), 0);

    // Level 1 runs the tutorial, which takes its first release only over column 0.
    int drops = 0;
    for (int column = 0; !Headless().IsDecided() && drops < 300; ++drops, column += 2)
        if (!Drop(column % size.x)) break;
    EXPECT_TRUE(Headless().IsDecided()) << "after " << drops << " drops";
    EXPECT_EQ(LogCount("Failed in spawn data!"), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsPlayTest, ::testing::Range(1, kShippedLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });
