// What the developer panel accepts as a typed number: the whole text or nothing, and
// a refusal that names what was typed.
#include "devtools/cheat_code_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

using namespace Tavo::Modules;

namespace {

TEST(CheatCodeInputTest, NumbersAreReadWholeOrRefused) {
    // An empty optional means that the parser has to throw for this text.
    struct Case {
        std::string text;
        std::optional<int> whole;
        std::optional<float> number;
    };
    // 99999999999 is above the int limit of 2147483647 but within the range of a float, so only
    // ParseInt refuses it. 1e99 is beyond the float maximum of about 3.4e38 and is refused by
    // both.
    const Case cases[] = {
        {"12", 12, 12.0f},
        {"-3", -3, -3.0f},
        {"0.5", std::nullopt, 0.5f},
        {"12x", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"fast", std::nullopt, std::nullopt},
        {"99999999999", std::nullopt, 99999999999.0f},
        {"1e99", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.whole)
            EXPECT_EQ(ParseInt(c.text), *c.whole) << c.text;
        else
            EXPECT_THROW(ParseInt(c.text), std::invalid_argument) << c.text;
        if (c.number)
            EXPECT_FLOAT_EQ(ParseFloat(c.text), *c.number) << c.text;
        else
            EXPECT_THROW(ParseFloat(c.text), std::invalid_argument) << c.text;
    }
}

TEST(CheatCodeInputTest, ARefusalNamesTheTextAndWhatWasWanted) {
    try {
        ParseInt("twelve", "a level number");
        // Reached only if ParseInt returned normally; the catch below handles the expected path.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "\"twelve\" is not a level number");
    }
    CheatCodeParam entry;
    EXPECT_EQ(InputText(entry), "") << "an entry without fields";
    // With several fields, only the first one supplies the text.
    entry.inputParams = {InputParam{"", std::string("7")}, InputParam{"", std::string("8")}};
    EXPECT_EQ(InputText(entry), "7");
    // The field now holds an int instead of a string. InputText answers with empty text here
    // rather than throwing.
    entry.inputParams[0].value = 7;  // not text
    EXPECT_EQ(InputText(entry), "");
}

}  // namespace
