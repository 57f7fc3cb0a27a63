#pragma once
// Image: a procedural UI graphic. Shapes: plain and rounded panels (with an
// optional soft drop shadow and outline), circles, and the small icon set the
// game's buttons use. Nine-slice art is not needed: panels are drawn at any size.

#include "engine/ui/graphic.h"

namespace Engine::UI {

enum class ImageShape {
    Rect = 0,
    RoundedPanel = 1,
    Circle = 2,
    // Icons, drawn inside the rectangle's largest centred square.
    IconStar = 10,
    IconTick = 11,
    IconLock = 12,
    IconShuffle = 13,
    IconRainbow = 14,
    IconRestart = 15,
    IconGear = 16,
    IconPlus = 17,
    IconCandy = 18,
    IconIce = 19,
    IconBox = 20,
    IconJelly = 21,
    IconPlay = 22,
};

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::RoundedPanel;
    float cornerRadius = 24.0f;  // canvas units (RoundedPanel)
    float shadowOffset = 0.0f;   // 0: no shadow; drawn below and slightly larger
    Color shadowColor = Color{0, 0, 0, 0.28f};
    float outlineWidth = 0.0f;  // 0: no outline
    Color outlineColor = Color::white();
    // Colour of the panel's top edge (a soft vertical sheen); alpha 0: flat `color`.
    Color topColor = Color::clear();

    Image() { raycastTarget = true; }
    void Draw(UIDraw& draw, const Rect& rect, Vector2 scale) override;
    void AddLook(LookHash& hash) const override;
};

}  // namespace Engine::UI
