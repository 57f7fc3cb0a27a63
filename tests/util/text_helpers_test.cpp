/*
 * Covers two text helpers: rich text tags built up around a text, and the cutting or extracting of
 * parts between two markers. The tag functions hand back a builder that can be tagged further, so
 * the nesting order and the question of copy or in-place change matter to callers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/rich_text.h"
#include "util/string_helper.h"

using RT = RichTextExtensions;

TEST(RichTextTest, TagsNestInTheOrderApplied) {
    // The tag applied first stays outermost: Bold runs before Red, and the colour goes inside it.
    EXPECT_EQ(RT::Red(RT::Bold("abc")).ToString(), "<b><color=red>abc</color></b>");
    EXPECT_EQ(RT::Italic(RT::Size("x", 40)).ToString(), "<size=40><i>x</i></size>");
    std::string three = RT::Color(RT::Italic(RT::Bold("t")), "#ff0000");
    EXPECT_EQ(three, "<b><i><color=#ff0000>t</color></i></b>");
    EXPECT_EQ(RT::DarkBlue("d").ToString(), "<color=darkblue>d</color>");
    // A builder is a template: it can wrap another text.
    FormattedStringBuilder b = RT::Bold("ignored");
    EXPECT_EQ(b.Apply("other"), "<b>other</b>");
}

TEST(RichTextTest, ABuilderGivenByNameIsExtendedInPlace) {
    FormattedStringBuilder b("abc");
    // The result is not used because a named, non-const builder is changed itself. The returned
    // reference is the same object, so calls can be chained as with Size and Italic below.
    RT::Bold(b);
    FormattedStringBuilder& same = RT::Red(b);
    EXPECT_EQ(&same, &b);
    EXPECT_EQ(b.ToString(), "<b><color=red>abc</color></b>");
    RT::Size(RT::Italic(b), 12);
    EXPECT_EQ(b.ToString(), "<b><color=red><i><size=12>abc</size></i></color></b>");
    const FormattedStringBuilder fixed("x");
    EXPECT_EQ(RT::Bold(fixed).ToString(), "<b>x</b>");
    EXPECT_EQ(fixed.ToString(), "x") << "a const builder is copied, not changed";
}

TEST(StringHelperTest, RemoveBetween) {
    struct Case {
        std::string text, out;
    };
    // Without an opening and a later closing parenthesis the text stays as it is. With two pairs
    // the first one goes and the second stays.
    const std::vector<Case> table = {{"Reward (coins)", "Reward "},
                                     {"No parentheses", "No parentheses"},
                                     {"Only closing )", "Only closing )"},
                                     {"Open ( only", "Open ( only"},
                                     {"a(b)c(d)", "ac(d)"}};
    for (const auto& c : table)
        EXPECT_EQ(StringHelper::RemoveBetweenParenthesis(c.text), c.out) << c.text;
    // Markers may be longer than one character and are removed along with what they enclose.
    EXPECT_EQ(StringHelper::RemoveBetweenString("x[[y]]z", "[[", "]]"), "xz");
}

TEST(StringHelperTest, GetBetween) {
    EXPECT_EQ(StringHelper::GetBetweenString("id=42;", "id=", ";", false), "42");
    EXPECT_EQ(StringHelper::GetBetweenString("id=42;", "id=", ";", true), "id=42;");
    EXPECT_EQ(StringHelper::GetBetweenString("id=42;", "id=", "", false), "42;");
    EXPECT_EQ(StringHelper::GetBetweenString("id=42;", "id=", "", true), "id=42;");
    EXPECT_EQ(StringHelper::GetBetweenString("id=42;", "name=", ";", false), "");
    EXPECT_EQ(StringHelper::GetBetweenString("id=42", "id=", ";", false), "");
}

TEST(StringHelperTest, NumbersAreCachedTexts) {
    EXPECT_EQ(StringHelper::GetNumber(-12), "-12");
    // Compares addresses: a second request for the same number returns the stored string and
    // builds no new one.
    EXPECT_EQ(&StringHelper::GetNumber(7), &StringHelper::GetNumber(7));
}
