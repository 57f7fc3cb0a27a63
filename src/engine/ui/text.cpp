/*
 * Keeps a label's raw text and a copy without tags, splits the copy into lines and draws them from
 * the top down. Tags are parsed once, when the text changes, and their colour and weight then
 * apply to the whole label. Line breaking measures at the unscaled font size, whereas drawing
 * works in the scaled rectangle, so the width is divided by the scale in between.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cstdlib>

#include "engine/renderer.h"
#include "engine/rendering.h"

namespace Engine::UI {
namespace {
float Measure(const std::string& s, float size, bool bold) {
    return Rendering::backend().MeasureText(s, std::max(1.0f, size), bold).x;
}
}  // namespace

void Text::SetText(std::string text) {
    if (text == m_Text) return;
    m_Text = std::move(text);
    // Strip the few rich-text tags labels use; they colour or embolden the label.
    m_Plain.clear();
    m_TagColor = Color::clear();
    m_TagBold = false;
    for (size_t i = 0; i < m_Text.size();) {
        // A '<' with no closing '>' and tags not handled below are kept as visible text.
        if (m_Text[i] == '<') {
            size_t close = m_Text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = m_Text.substr(i + 1, close - i - 1);
                if (tag == "b") m_TagBold = true;
                // The length of 13 is the 7 characters of the prefix plus six hex digits; ff8000
                // becomes 255, 128, 0. With several colour tags the last one wins.
                if (tag.rfind("color=#", 0) == 0 && tag.size() >= 13) {
                    long v = std::strtol(tag.substr(7, 6).c_str(), nullptr, 16);
                    m_TagColor = Color::FromRGBA32((v >> 16) & 255, (v >> 8) & 255, v & 255);
                }
                // Other color= forms are stripped too, but set no colour.
                if (tag == "b" || tag == "/b" || tag == "/color" || tag.rfind("color=", 0) == 0) {
                    i = close + 1;
                    continue;
                }
            }
        }
        m_Plain += m_Text[i++];
    }
}

std::vector<std::string> Text::Lines(float width) const {
    std::vector<std::string> lines;
    size_t start = 0;
    bool isBold = bold || m_TagBold;
    // The <= yields one more empty line after a trailing newline, and one empty line for empty
    // text, so the result always has at least one entry.
    while (start <= m_Plain.size()) {
        size_t end = m_Plain.find('\n', start);
        std::string para =
            m_Plain.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!wrap || width <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t pos = 0;
            while (pos <= para.size()) {
                size_t space = para.find(' ', pos);
                std::string word =
                    para.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
                std::string candidate = line.empty() ? word : line + " " + word;
                // A word wider than the width gets a line of its own and is not split, because an
                // empty line accepts whatever comes first.
                if (!line.empty() && Measure(candidate, fontSize, isBold) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (space == std::string::npos) break;
                pos = space + 1;
            }
            lines.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void Text::AddLook(LookHash& h) const {
    // The raw text also covers the tag colour and weight, which derive from it alone.
    h.Add(m_Text).Add(fontSize).Add(static_cast<int>(bold)).Add(static_cast<int>(alignment));
    h.Add(static_cast<int>(verticalAlignment)).Add(static_cast<int>(wrap)).Add(lineSpacing);
    h.Add(shadowOffset).Add(shadowColor).Add(color);
}

void Text::Draw(UIDraw& draw, const Rect& rect, Vector2 scale) {
    if (m_Plain.empty()) return;
    float k = std::abs(scale.y);
    if (k <= 0.0f) return;
    // Most labels are one line that is never wrapped: drawn as they are, with no list
    // of lines built (labels are drawn again whenever they move or scale).
    const bool oneLine = !wrap && m_Plain.find('\n') == std::string::npos;
    std::vector<std::string> lines;
    // A rectangle 300 wide at scale 2 wraps at 150 units; the floor avoids dividing by zero.
    if (!oneLine) lines = Lines(rect.size().x / std::max(1e-3f, std::abs(scale.x)));
    const size_t lineCount = oneLine ? 1 : lines.size();
    auto line = [&](size_t i) -> const std::string& { return oneLine ? m_Plain : lines[i]; };
    float lineHeight = fontSize * k;
    float step = lineHeight * lineSpacing;
    // This is the distance between the centres of the first and last lines. Three lines with a
    // step of 30 give 60, so middle alignment puts them at +30, 0 and -30 around the centre.
    float blockHeight = step * static_cast<float>(lineCount - 1);
    float top;
    switch (verticalAlignment) {
        case VerticalAlign::Top:
            top = rect.max.y - lineHeight * 0.5f;
            break;
        case VerticalAlign::Bottom:
            top = rect.min.y + lineHeight * 0.5f + blockHeight;
            break;
        default:
            top = rect.center().y + blockHeight * 0.5f;
            break;
    }
    float x = alignment == TextAlign::Left    ? rect.min.x
              : alignment == TextAlign::Right ? rect.max.x
                                              : rect.center().x;
    // A tag replaces only the hue; the label's own alpha still applies, so fades keep working.
    Color c = m_TagColor.a > 0 ? m_TagColor.WithAlpha(color.a) : color;
    c = c.WithAlpha(c.a * draw.alpha);
    bool isBold = bold || m_TagBold;
    for (size_t i = 0; i < lineCount; ++i) {
        float y = top - step * static_cast<float>(i);
        // The shadow goes first to lie under the text, and its alpha is multiplied by the text's
        // so both fade together.
        if (shadowOffset > 0)
            draw.context.DrawText(line(i), {x, y - shadowOffset * k, 0}, lineHeight,
                                  shadowColor.WithAlpha(shadowColor.a * c.a), alignment, isBold);
        draw.context.DrawText(line(i), {x, y, 0}, lineHeight, c, alignment, isBold);
    }
}

}  // namespace Engine::UI
