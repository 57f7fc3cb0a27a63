/*
 * Checks how records described by DescribeJson are read from and written to JSON text, and how
 * outside text is refused. Most tests read into one record type that combines the supported kinds
 * of member, then look at both the values and the list of issues in the report. Reading is
 * tolerant: a member with a wrong type or range keeps its value, an issue with its path is added,
 * and the rest is still read. Malformed, too large or too deeply nested text gives no result at
 * all, with one issue at the root path.
 */
#include "engine/json_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using Engine::OrderedMap;
using namespace Engine::Json;

namespace {

// The gap in the values tells number and position apart: Seven is the third name but must be
// written as 7.
enum class Kind { Zero = 0, One = 1, Seven = 7 };

struct Inner {
    int x = 0;
    std::string label = "none";
    static void DescribeJson(Shape<Inner>& s) {
        s.Field("x", &Inner::x).Field("label", &Inner::label);
    }
};

// Two members whose names differ only in letter case, a property declared between
// fields, a read-only property, a record filled in place and every supported kind.
class Sample {
public:
    // The defaults are mostly not zero, so a test can tell a kept value from one that was cleared.
    int value = 1;
    int Value = 2;
    float ratio = 0.5f;
    bool flag = true;
    Kind kind = Kind::One;
    std::vector<Inner> items;
    std::optional<Inner> maybe;
    OrderedMap<std::string, float> weights;
    OrderedMap<Kind, int> byKind;

    int GetScore() const { return m_score; }
    // Multiplying by ten shows that a value came through the setter and was not stored directly: 4
    // becomes 40.
    void SetScore(int s) { m_score = s * 10; }
    int GetDoubled() const { return value * 2; }
    // Returns a mutable reference and is registered without a setter; the reader changes the
    // record through this reference.
    Inner& GetNested() { return m_nested; }
    const Inner& Nested() const { return m_nested; }

    static void DescribeJson(Shape<Sample>& s) {
        s.Field("value", &Sample::value);
        // Declared between two fields on purpose: the writer must still put it after all the
        // fields.
        s.Property("score", &Sample::GetScore, &Sample::SetScore);
        s.Field("Value", &Sample::Value);
        s.Field("ratio", &Sample::ratio).Field("flag", &Sample::flag).Field("kind", &Sample::kind);
        s.Field("items", &Sample::items).Field("maybe", &Sample::maybe);
        s.Field("weights", &Sample::weights).Field("byKind", &Sample::byKind);
        s.Property("doubled", &Sample::GetDoubled);
        s.Property("nested", &Sample::GetNested);
    }

private:
    int m_score = 0;
    Inner m_nested;
};

Sample Read(const std::string& text, ReadReport* report = nullptr) {
    auto parsed = FromJson<Sample>(text, report);
    // A failed read marks the test as failed but returns a default record, so the caller can go
    // on. An ASSERT is not possible in a function that returns a value. Issues in the report alone
    // do not fail the test here.
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(Sample{});
}

}  // namespace

TEST(JsonRecordTest, KeysMatchExactlyBeforeIgnoringCase) {
    struct Case {
        const char* text;
        int value;
        int Value;
    };
    const Case cases[] = {
        {R"({"Value": 9})", 1, 9},              // exact match beats the earlier "value"
        {R"({"value": 9})", 9, 2},              // exact match on the first member
        {R"({"VALUE": 9})", 9, 2},              // no exact match: first member ignoring case
        {R"({"vAlUe": 3, "value": 4})", 4, 2},  // text order: the later key wins
    };
    for (const auto& c : cases) {
        Sample s = Read(c.text);
        EXPECT_EQ(s.value, c.value) << c.text;
        EXPECT_EQ(s.Value, c.Value) << c.text;
    }
}

TEST(JsonRecordTest, UnknownKeysIgnoredAndAbsentKeysKeepDefaults) {
    ReadReport report;
    // Unknown keys and nulls are not issues: null leaves `kind` at One and `maybe` empty. "RATIO"
    // finds its member by ignoring case.
    Sample s = Read(R"({"unknown": [1, 2], "RATIO": 2.25, "maybe": null, "kind": null})", &report);
    EXPECT_TRUE(report.Empty());
    EXPECT_EQ(s.value, 1);
    EXPECT_EQ(s.Value, 2);
    EXPECT_FLOAT_EQ(s.ratio, 2.25f);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.kind, Kind::One);
    EXPECT_FALSE(s.maybe.has_value());
    EXPECT_EQ(s.Nested().label, "none");
}

TEST(JsonRecordTest, WritesFieldsThenPropertiesInDeclaredOrder) {
    Sample s;
    s.items.push_back({3, "a"});
    s.weights.Set("z", 1.2f);
    s.weights.Set("a", 0.1f);
    s.byKind.Set(Kind::Seven, 1);
    s.byKind.Set(Kind::Zero, 2);
    // Both maps keep the order in which keys were set, so "z" comes before "a" and 7 before 0;
    // enum keys become quoted numbers. Floats are written with the fewest digits that read back,
    // 1.2 and not a long double expansion.
    EXPECT_EQ(ToJson(s),
              R"({"value":1,"Value":2,"ratio":0.5,"flag":true,"kind":1,)"
              R"("items":[{"x":3,"label":"a"}],"maybe":null,"weights":{"z":1.2,"a":0.1},)"
              R"("byKind":{"7":1,"0":2},"score":0,"doubled":2,"nested":{"x":0,"label":"none"}})");
}

TEST(JsonRecordTest, PropertiesUseSettersAndFillInPlace) {
    Sample s = Read(R"({"score": 4, "doubled": 100, "nested": {"x": 5}})");
    EXPECT_EQ(s.GetScore(), 40);  // through the setter
    EXPECT_EQ(s.value, 1);        // a read-only property is never read back
    EXPECT_EQ(s.Nested().x, 5);
    EXPECT_EQ(s.Nested().label, "none");  // filled in place, not replaced
}

TEST(JsonRecordTest, CollectionsRoundTripInTheirOrder) {
    Sample s = Read(
        R"({"items": [{"x": 1}, null, {"label": "c"}], "maybe": {"x": 8},
            "weights": {"b": 2, "a": 1, "b": 5}, "byKind": {"7": 3, "1": 4}})");
    ASSERT_EQ(s.items.size(), 3u);
    EXPECT_EQ(s.items[0].x, 1);
    // A null element still takes its place as a default record, so the elements after it keep
    // their index.
    EXPECT_EQ(s.items[1].label, "none");
    EXPECT_EQ(s.items[2].label, "c");
    ASSERT_TRUE(s.maybe.has_value());
    EXPECT_EQ(s.maybe->x, 8);
    ASSERT_EQ(s.weights.size(), 2u);
    // "b" is given twice: it keeps its first place and takes the last value, 5, so the size stays
    // 2.
    EXPECT_EQ(s.weights.begin()->first, "b");
    EXPECT_FLOAT_EQ(s.weights.begin()->second, 5.0f);
    ASSERT_EQ(s.byKind.size(), 2u);
    EXPECT_EQ(s.byKind.begin()->first, Kind::Seven);

    Sample again = Read(ToJson(s));
    // Compared as text because the record has no equality operator. The round trip holds because
    // the score is 0 here; the setter would multiply any other score by ten on the way back.
    EXPECT_EQ(ToJson(again), ToJson(s));
}

TEST(JsonRecordTest, WrongTypesKeepValuesAndReportTheirPath) {
    ReadReport report;
    // 2.5 has a fraction and is no integer, while 1e300 is integral but too large for an int.
    // 4294967296 is 2 to the power 32: cut to 32 bits it would turn into 0, a valid Kind, so the
    // range has to be checked before the conversion.
    Sample s = Read(
        R"({"value": "ten", "flag": 1, "items": [{"x": 2.5}, {"x": 1e300}], "byKind": {"one": 1},
            "weights": {"w": "heavy"}, "Value": 4.0, "kind": 4294967296})",
        &report);
    EXPECT_EQ(s.value, 1);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.Value, 4);  // an integral float is accepted as an integer
    // Stops the test on any other count, since the loop below uses the same index for the seven
    // expected rows. Issues come in the order of the text.
    ASSERT_EQ(report.Issues().size(), 7u);
    const std::pair<std::string, std::string> expected[] = {
        {"$.value", "expected integer, found string"},
        {"$.flag", "expected boolean, found integer"},
        {"$.items[0].x", "expected integer, found number"},
        {"$.items[1].x", "integer out of range"},
        {"$.byKind.one", "key is not a number"},
        {"$.weights.w", "expected number, found string"},
        {"$.kind", "integer out of range"},
    };
    for (std::size_t i = 0; i < report.Issues().size(); ++i) {
        EXPECT_EQ(report.Issues()[i].path, expected[i].first);
        EXPECT_EQ(report.Issues()[i].message, expected[i].second);
    }
}

TEST(JsonRecordTest, EmptyNullAndMalformedTextGiveNothing) {
    EXPECT_FALSE(FromJson<Sample>("").has_value());
    EXPECT_FALSE(FromJson<Sample>(" null ").has_value());
    ReadReport report;
    EXPECT_FALSE(FromJson<Sample>("{\"value\": 1,", &report).has_value());
    ASSERT_EQ(report.Issues().size(), 1u);
    EXPECT_EQ(report.Issues()[0].path, "$");
    // Only parts of the message are compared, so the wording of the parser's own error can differ.
    EXPECT_NE(report.Issues()[0].message.find("malformed JSON"), std::string::npos);
    EXPECT_NE(report.Issues()[0].message.find("line 1"), std::string::npos);
}

TEST(JsonRecordTest, FindMemberPrefersExactKey) {
    Tree t = Tree::parse(R"({"Grid": 1, "grid": 2})");
    EXPECT_EQ(*FindMember(t, "grid"), 2);
    // No key is spelled "GRID", so the first one that matches without regard to case is found.
    EXPECT_EQ(*FindMember(t, "GRID"), 1);
    EXPECT_EQ(FindMember(t, "size"), nullptr);
}

// A member written twice in different letter case is still read (the later key
// wins) but reported, so a checker that looks keys up another way can refuse it.
TEST(JsonRecordTest, AMemberWrittenTwiceInOtherCaseIsReported) {
    ReadReport report;
    // "vAlUe" has no exact member and falls to `value`, which the later "value" then sets again;
    // the issue names the later key. "ITEMS" replaces the empty list with one record.
    Sample s = Read(R"({"vAlUe": 3, "Value": 5, "value": 4, "items": [], "ITEMS": [{}]})", &report);
    EXPECT_EQ(s.value, 4);
    EXPECT_EQ(s.Value, 5);  // its own member, no repeat
    EXPECT_EQ(s.items.size(), 1u);
    ASSERT_EQ(report.Issues().size(), 2u);
    EXPECT_EQ(report.Issues()[0].path, "$.value");
    EXPECT_EQ(report.Issues()[0].message,
              "key \"value\" repeats \"vAlUe\" (keys match ignoring letter case); write it once");
    EXPECT_EQ(report.Issues()[1].path, "$.ITEMS");
}

TEST(JsonRecordTest, NumbersOutOfRangeAreReportedNotInfinite) {
    ReadReport report;
    // All these numbers are finite as double, so the check must use the range of float, which ends
    // near 3.4e38: -3.5e38 is just outside and 3e38 just inside.
    Sample s =
        Read(R"({"ratio": 1e39, "weights": {"a": -3.5e38, "b": 1e308, "c": 3e38}})", &report);
    EXPECT_FLOAT_EQ(s.ratio, 0.5f);  // kept
    ASSERT_EQ(report.Issues().size(), 3u);
    EXPECT_EQ(report.Issues()[0].path, "$.ratio");
    EXPECT_EQ(report.Issues()[0].message, "number out of range");
    EXPECT_EQ(report.Issues()[1].path, "$.weights.a");
    EXPECT_EQ(report.Issues()[2].path, "$.weights.b");
    EXPECT_FLOAT_EQ(*s.weights.Find("c"), 3e38f);
}

// {"k0": 0, "k1": 0, ...} with `count` keys, all written "kNNNNN" (five digits).
static std::string ObjectWithKeys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        char key[16];
        // Each entry is 10 characters, or 11 with its comma, and fits the buffer with its end
        // mark. The fixed width makes the column of any key easy to compute.
        std::snprintf(key, sizeof key, "\"k%05d\":0", i);
        text += (i ? "," : "") + std::string(key);
    }
    return text + "}";
}

// Outside text is refused before a tree is built when it is too large, nests too
// deeply for the recursive readers, or has an object too large to build in linear
// time; the report says what and where.
TEST(JsonRecordTest, ParseRefusesTextTooLargeOrTooDeep) {
    struct Case {
        std::string text;
        std::string message;  // empty: accepted
    };
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    // The limits are tested from both sides. In `{"a": ` the object is level one, so the 64th
    // bracket is level 65, at column 6 + 64 = 70. Key 4097 starts at column 2 + 4096 * 11 = 45058,
    // and the column reported is that of the colon behind its 8 characters, 45066. The quotes add
    // 2 bytes, so limit - 2 letters just fit and limit - 1 are one byte too many.
    const Case cases[] = {
        {deep, ""},
        {"{\"a\": " + std::string(65, '[') + std::string(65, ']') + "}",
         "JSON nested deeper than 64 arrays and objects at line 1, column 70"},
        {"[\n" + std::string(100000, '{'),
         "JSON nested deeper than 64 arrays and objects at "
         "line 2, column 64"},
        {"[\"" + std::string(100, '[') + "\"]", ""},  // brackets inside a string do not count
        {ObjectWithKeys(4096), ""},
        {ObjectWithKeys(4097), "JSON object with more than 4096 keys at line 1, column 45066"},
        {"\"" + std::string(kMaxTextBytes - 2, 'x') + "\"", ""},
        {"\"" + std::string(kMaxTextBytes - 1, 'x') + "\"",
         "JSON text of 1048577 bytes is larger than the limit of 1048576 bytes"},
    };
    for (const auto& c : cases) {
        ReadReport report;
        auto tree = Parse(c.text, &report);
        if (c.message.empty()) {
            // Prints only the start of the text, as some cases are a megabyte long.
            EXPECT_TRUE(tree.has_value()) << c.text.substr(0, 80);
            EXPECT_TRUE(report.Empty());
            continue;
        }
        EXPECT_FALSE(tree.has_value()) << c.message;
        ASSERT_EQ(report.Issues().size(), 1u) << c.message;
        EXPECT_EQ(report.Issues()[0].path, "$");
        EXPECT_EQ(report.Issues()[0].message, c.message);
    }
}

TEST(JsonRecordTest, MessagesCutHugeTexts) {
    EXPECT_EQ(QuoteForMessage("Color1"), "\"Color1\"");
    const std::string huge(100000, 'a');
    // The second argument is the number of characters kept; the message then gives the full
    // length.
    EXPECT_EQ(QuoteForMessage(huge, 4), "\"aaaa\"… (100000 characters)");
    EXPECT_LT(PathWithKey("$", huge).size(), 200u);
}

TEST(JsonRecordTest, ParseErrorsCutTheTokenTheyQuote) {
    // Two ways to fail with a token of thousands of characters: a number too large for a double,
    // and a string that never ends.
    for (const std::string& text :
         {"[" + std::string(5000, '1') + "e9999]", "[\"" + std::string(5000, 'x')}) {
        ReadReport report;
        EXPECT_FALSE(Parse(text, &report).has_value());
        ASSERT_EQ(report.Issues().size(), 1u);
        EXPECT_LT(report.Issues()[0].message.size(), 400u) << report.Issues()[0].message;
        // The total count shows that the token was shortened openly, not just cut off.
        EXPECT_NE(report.Issues()[0].message.find("characters)"), std::string::npos)
            << report.Issues()[0].message;
    }
}
