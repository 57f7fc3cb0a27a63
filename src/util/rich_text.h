#pragma once
// Rich-text markup for the text renderer: size, bold, italic and colour tags that
// nest in the order they are applied, however many are chained.
//   RichTextExtensions::Red(RichTextExtensions::Bold("abc"))
//     -> "<b><color=red>abc</color></b>"

#include <string>
#include <type_traits>
#include <utility>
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

// Each takes a builder, which it extends and returns (the same builder when given
// one by name), or a plain text, which it first wraps in a new builder.
class RichTextExtensions {
public:
    using Builder = FormattedStringBuilder;

    template <class B>
    static decltype(auto) Size(B&& b, int size) {
        return Extend(std::forward<B>(b), "<size=" + std::to_string(size) + ">", "</size>");
    }
    template <class B>
    static decltype(auto) Bold(B&& b) {
        return Extend(std::forward<B>(b), "<b>", "</b>");
    }
    template <class B>
    static decltype(auto) Italic(B&& b) {
        return Extend(std::forward<B>(b), "<i>", "</i>");
    }
    template <class B>
    static decltype(auto) Color(B&& b, const std::string& colour) {
        return Extend(std::forward<B>(b), "<color=" + colour + ">", "</color>");
    }

    template <class B>
    static decltype(auto) Aqua(B&& b) {
        return Color(std::forward<B>(b), "aqua");
    }
    template <class B>
    static decltype(auto) Black(B&& b) {
        return Color(std::forward<B>(b), "black");
    }
    template <class B>
    static decltype(auto) Blue(B&& b) {
        return Color(std::forward<B>(b), "blue");
    }
    template <class B>
    static decltype(auto) Brown(B&& b) {
        return Color(std::forward<B>(b), "brown");
    }
    template <class B>
    static decltype(auto) Cyan(B&& b) {
        return Color(std::forward<B>(b), "cyan");
    }
    template <class B>
    static decltype(auto) DarkBlue(B&& b) {
        return Color(std::forward<B>(b), "darkblue");
    }
    template <class B>
    static decltype(auto) Fuchsia(B&& b) {
        return Color(std::forward<B>(b), "fuchsia");
    }
    template <class B>
    static decltype(auto) Green(B&& b) {
        return Color(std::forward<B>(b), "green");
    }
    template <class B>
    static decltype(auto) Grey(B&& b) {
        return Color(std::forward<B>(b), "grey");
    }
    template <class B>
    static decltype(auto) LightBlue(B&& b) {
        return Color(std::forward<B>(b), "lightblue");
    }
    template <class B>
    static decltype(auto) Lime(B&& b) {
        return Color(std::forward<B>(b), "lime");
    }
    template <class B>
    static decltype(auto) Magenta(B&& b) {
        return Color(std::forward<B>(b), "magenta");
    }
    template <class B>
    static decltype(auto) Maroon(B&& b) {
        return Color(std::forward<B>(b), "maroon");
    }
    template <class B>
    static decltype(auto) Navy(B&& b) {
        return Color(std::forward<B>(b), "navy");
    }
    template <class B>
    static decltype(auto) Olive(B&& b) {
        return Color(std::forward<B>(b), "olive");
    }
    template <class B>
    static decltype(auto) Orange(B&& b) {
        return Color(std::forward<B>(b), "orange");
    }
    template <class B>
    static decltype(auto) Purple(B&& b) {
        return Color(std::forward<B>(b), "purple");
    }
    template <class B>
    static decltype(auto) Red(B&& b) {
        return Color(std::forward<B>(b), "red");
    }
    template <class B>
    static decltype(auto) Silver(B&& b) {
        return Color(std::forward<B>(b), "silver");
    }
    template <class B>
    static decltype(auto) Teal(B&& b) {
        return Color(std::forward<B>(b), "teal");
    }
    template <class B>
    static decltype(auto) White(B&& b) {
        return Color(std::forward<B>(b), "white");
    }
    template <class B>
    static decltype(auto) Yellow(B&& b) {
        return Color(std::forward<B>(b), "yellow");
    }

private:
    // A builder given by name is extended in place and returned by reference; a
    // temporary builder is extended and handed back; a text is wrapped first.
    template <class B>
    static decltype(auto) Extend(B&& b, const std::string& open, const std::string& close) {
        if constexpr (std::is_same_v<B, Builder&>) {
            b.Append(open);
            b.PushToEnd(close);
            return (b);
        } else {
            Builder out(std::forward<B>(b));
            out.Append(open);
            out.PushToEnd(close);
            return out;
        }
    }
};
