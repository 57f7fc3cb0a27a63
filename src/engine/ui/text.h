#pragma once
// Text: a label drawn through the engine's font path. Sizes are canvas units
// (line height); alignment within the element's rectangle; optional wrapping at
// spaces to the rectangle's width; an optional soft shadow for readability.
// The rich-text tags <b>, </b> and <color=#rrggbb> ... </color> are accepted and
// stripped to plain colour and weight for the whole label.

#include <string>

#include "engine/render_backend.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

enum class VerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

class Text : public Graphic {
public:
    float fontSize = 32.0f;
    bool bold = true;
    TextAlign alignment = TextAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = false;
    float lineSpacing = 1.15f;
    float shadowOffset = 0.0f;  // 0: no shadow
    Color shadowColor = Color{0, 0, 0, 0.35f};

    const std::string& text() const { return m_Text; }
    void SetText(std::string text);
    // The lines as they will be drawn (after tags and wrapping) for a width.
    std::vector<std::string> Lines(float width) const;

    void Draw(UIDraw& draw, const Rect& rect, Vector2 scale) override;
    void AddLook(LookHash& hash) const override;

private:
    std::string m_Text;
    std::string m_Plain;
    Color m_TagColor = Color::clear();
    bool m_TagBold = false;
};

}  // namespace Engine::UI
