#pragma once
// Rich-text markup for the text renderer: size, bold, italic and colour tags that
// nest in the order they are applied, however many are chained.
//   RichTextExtensions::Red(RichTextExtensions::Bold("abc"))
//     -> "<b><color=red>abc</color></b>"

#include <string>
#include <vector>

class FormattedStringBuilder {
public:
    FormattedStringBuilder() = default;
    FormattedStringBuilder(std::string text) : m_String(std::move(text)) {}
    FormattedStringBuilder(const char* text) : m_String(text) {}

    const std::string& String() const { return m_String; }
    void SetString(std::string text) { m_String = std::move(text); }

    void Append(const std::string& tag) { openingTagsBuilder += tag; }
    void PushToEnd(const std::string& tag) { closingTagsStack.push_back(tag); }
    // The opening tags in the order added, then `value`, then the closing tags from the
    // most recently pushed to the first.
    std::string Apply(const std::string& value) const;
    std::string ToString() const { return Apply(m_String); }
    operator std::string() const { return ToString(); }

private:
    std::string m_String;
    std::string openingTagsBuilder;
    std::vector<std::string> closingTagsStack;
};

// Each takes a plain text (wrapped in a new builder) or a builder (extended).
class RichTextExtensions {
public:
    using Builder = FormattedStringBuilder;

    static Builder Size(Builder b, int size);
    static Builder Bold(Builder b);
    static Builder Italic(Builder b);
    static Builder Color(Builder b, const std::string& colour);

    static Builder Aqua(Builder b) { return Color(std::move(b), "aqua"); }
    static Builder Black(Builder b) { return Color(std::move(b), "black"); }
    static Builder Blue(Builder b) { return Color(std::move(b), "blue"); }
    static Builder Brown(Builder b) { return Color(std::move(b), "brown"); }
    static Builder Cyan(Builder b) { return Color(std::move(b), "cyan"); }
    static Builder DarkBlue(Builder b) { return Color(std::move(b), "darkblue"); }
    static Builder Fuchsia(Builder b) { return Color(std::move(b), "fuchsia"); }
    static Builder Green(Builder b) { return Color(std::move(b), "green"); }
    static Builder Grey(Builder b) { return Color(std::move(b), "grey"); }
    static Builder LightBlue(Builder b) { return Color(std::move(b), "lightblue"); }
    static Builder Lime(Builder b) { return Color(std::move(b), "lime"); }
    static Builder Magenta(Builder b) { return Color(std::move(b), "magenta"); }
    static Builder Maroon(Builder b) { return Color(std::move(b), "maroon"); }
    static Builder Navy(Builder b) { return Color(std::move(b), "navy"); }
    static Builder Olive(Builder b) { return Color(std::move(b), "olive"); }
    static Builder Orange(Builder b) { return Color(std::move(b), "orange"); }
    static Builder Purple(Builder b) { return Color(std::move(b), "purple"); }
    static Builder Red(Builder b) { return Color(std::move(b), "red"); }
    static Builder Silver(Builder b) { return Color(std::move(b), "silver"); }
    static Builder Teal(Builder b) { return Color(std::move(b), "teal"); }
    static Builder White(Builder b) { return Color(std::move(b), "white"); }
    static Builder Yellow(Builder b) { return Color(std::move(b), "yellow"); }
};
