// Number option checks: messages name the rule with plain numbers and tell a
// non-number from a number out of range.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "app/number_checks.h"

namespace {

using Tavo::App::CheckNumberText;
using Tavo::App::NumberRule;

// Runs three rules through one table, comparing the whole message, so any change of wording shows
// up here. Frames takes whole numbers up to INT_MAX, volume takes fractions from 0 to 100, and
// seconds refuses 0 itself and has no upper limit.
TEST(NumberChecksTest, MessagesNameTheRuleAndTheValue) {
    const NumberRule frames{0, static_cast<double>(INT_MAX), false, true};
    const NumberRule volume{0, 100, false, false};
    const NumberRule seconds{0, std::numeric_limits<double>::infinity(), true, false};
    // The rule is held by reference, which works because the three rules above outlive the loop.
    struct Case {
        const NumberRule& rule;
        const char* text;
        const char* message;  // "" passes
    };
    // Wholeness goes by value, not spelling: 3.0 passes for frames and 2.5 does not. 1e999
    // overflows a double, so it is too large even for seconds, whose upper bound is infinity.
    for (const Case& c : {
             Case{frames, "0", ""},
             Case{frames, "2147483647", ""},
             Case{frames, "-5", "must be 0 or more, not -5"},
             Case{frames, "2147483648", "must be at most 2147483647, not 2147483648"},
             Case{frames, "abc", "is not a number: abc"},
             Case{frames, "", "is not a number: "},
             Case{frames, "12abc", "is not a number: 12abc"},
             Case{frames, "2.5", "is not a whole number: 2.5"},
             Case{frames, "3.0", ""},
             Case{frames, "nan", "is not a number: nan"},
             Case{frames, "0x10", "is not a number: 0x10"},
             Case{volume, "100", ""},
             Case{volume, "300", "must be between 0 and 100, not 300"},
             Case{volume, "-0.5", "must be between 0 and 100, not -0.5"},
             Case{seconds, "0.01", ""},
             Case{seconds, "0", "must be more than 0, not 0"},
             Case{seconds, "1e999", "is too large: 1e999"},
             Case{frames, "-1e999", "is too small: -1e999"},
         }) {
        EXPECT_EQ(CheckNumberText(c.rule, c.text), c.message) << '"' << c.text << '"';
    }
}

}  // namespace
