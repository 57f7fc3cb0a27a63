#include "util/rich_text.h"

std::string FormattedStringBuilder::Apply(const std::string& value) const {
    std::string out = openingTagsBuilder;
    out += value;
    for (auto it = closingTagsStack.rbegin(); it != closingTagsStack.rend(); ++it)
        out += *it;
    return out;
}

FormattedStringBuilder RichTextExtensions::Size(Builder b, int size) {
    b.Append("<size=" + std::to_string(size) + ">");
    b.PushToEnd("</size>");
    return b;
}

FormattedStringBuilder RichTextExtensions::Bold(Builder b) {
    b.Append("<b>");
    b.PushToEnd("</b>");
    return b;
}

FormattedStringBuilder RichTextExtensions::Italic(Builder b) {
    b.Append("<i>");
    b.PushToEnd("</i>");
    return b;
}

FormattedStringBuilder RichTextExtensions::Color(Builder b, const std::string& colour) {
    b.Append("<color=" + colour + ">");
    b.PushToEnd("</color>");
    return b;
}
