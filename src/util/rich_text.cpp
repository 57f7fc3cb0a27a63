/*
 * Wraps a value in a builder's collected tags, closing them in reverse so they nest.
 */
#include "util/rich_text.h"

std::string FormattedStringBuilder::Apply(const std::string& value) const {
    std::string out = openingTagsBuilder;
    out += value;
    for (auto it = closingTagsStack.rbegin(); it != closingTagsStack.rend(); ++it)
        out += *it;
    return out;
}
