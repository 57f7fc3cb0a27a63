// The compact container text that scenarios and tests use: what it means, and the
// texts it refuses.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "headless/container_notation.h"

namespace {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::ItemType;
using Tavo::Features::Common::JellyType;

struct BlockExpectation {
    ItemType type;
    JellyType colour;
    std::vector<Engine::Vector2Int> quarters;
};

struct ParseCase {
    const char* text;
    int frozen;
    int wooden;
    std::vector<BlockExpectation> blocks;
};

// Failure messages and test names show the text, not the case's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Case 4, "F2:GG/YY" -> "4_F2_GG_YY"; "$*/.." -> "3_candy_star___": test names
// allow only letters, digits and '_'.
std::string CaseName(const ::testing::TestParamInfo<ParseCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.text; *c; ++c) {
        if (*c == '$')
            name += "candy_";
        else if (*c == '*')
            name += "star_";
        else
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

class NotationTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NotationTest, ParsesIntoTheRuntimeContent) {
    std::string error;
    auto content = ParseContainerContent(GetParam().text, &error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(content->frozenLevel, GetParam().frozen);
    EXPECT_EQ(content->woodenLevel, GetParam().wooden);
    ASSERT_EQ(content->levelItemDataCollection.size(), GetParam().blocks.size());
    for (size_t i = 0; i < GetParam().blocks.size(); ++i) {
        const LevelItemData& got = content->levelItemDataCollection[i];
        EXPECT_EQ(got.itemType, GetParam().blocks[i].type) << i;
        EXPECT_EQ(got.jellyType, GetParam().blocks[i].colour) << i;
        EXPECT_EQ(got.occupiedCellPoints, GetParam().blocks[i].quarters) << i;
    }
}

constexpr auto J = ItemType::Jelly;
INSTANTIATE_TEST_SUITE_P(
    Texts, NotationTest,
    ::testing::Values(
        ParseCase{"RR/RR", 0, 0, {{J, JellyType::Color1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}}}},
        // Top row first: blue on top, red below.
        ParseCase{
            "BB/RR",
            0,
            0,
            {{J, JellyType::Color1, {{0, 0}, {1, 0}}}, {J, JellyType::Color3, {{0, 1}, {1, 1}}}}},
        // A letter and its other case: same colour, separate blocks.
        ParseCase{
            "Rr/..", 0, 0, {{J, JellyType::Color1, {{0, 1}}}, {J, JellyType::Color1, {{1, 1}}}}},
        ParseCase{
            "$*/..",
            0,
            0,
            {{ItemType::Candy, JellyType::Default, {{0, 1}}}, {J, JellyType::Rainbow, {{1, 1}}}}},
        ParseCase{
            "F2:GG/YY",
            2,
            0,
            {{J, JellyType::Color4, {{0, 0}, {1, 0}}}, {J, JellyType::Color2, {{0, 1}, {1, 1}}}}},
        ParseCase{"W3", 0, 3, {}}),
    CaseName);

TEST(NotationErrorsTest, RefusesMalformedTexts) {
    for (const char* text :
         {"RR", "RR/R", "RX/RR", "RR/R.", "F:RR/RR", "F0:RR/RR", "W2:RR/RR", "../..",
          // Three equal letters joined over edges are one block of three quarters, in
          // whichever corner the gap is.
          "XX/.X", "XX/X.", "X./XX", ".X/XX", "F1:GG/.G"}) {
        std::string error;
        EXPECT_FALSE(ParseContainerContent(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
