#pragma once
// Checks for number options that read well: "--volume: must be between 0 and 100,
// not 300", "--frames: must be 0 or more, not -5", "--seed: is not a number: abc".
// CLI11's own checks print doubles with every digit and call "abc" out of range.

#include <CLI/CLI.hpp>

#include <limits>

namespace Tavo::App {

struct NumberRule {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;  // "more than min" instead of "min or more"
    bool whole = false;         // refuse fractions ("2.5") for integer options
};

CLI::Validator NumberCheck(const NumberRule& rule);

// Whole numbers from `min` up to the largest int.
CLI::Validator WholeAtLeast(int min);
// Whole numbers from `min` to `max`, both included.
CLI::Validator WholeBetween(int min, int max);
// Any number above `min` (not `min` itself), e.g. a duration that must pass.
CLI::Validator NumberAbove(double min);

// The message for `text`, "" when it passes (the validator's body, for tests).
std::string CheckNumberText(const NumberRule& rule, const std::string& text);

}  // namespace Tavo::App
