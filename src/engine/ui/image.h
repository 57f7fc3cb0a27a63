#pragma once
// Image: a procedural UI graphic. Shapes: plain and rounded panels (with an
// optional soft drop shadow and outline), circles, the small icon set the game's
// buttons use, and nine-slice art (SlicedSprite): a drawing made once at one size
// whose corners keep their size while its edges and middle stretch to the rect.

#include <memory>

#include "engine/mesh.h"
#include "engine/ui/graphic.h"

namespace Engine::UI {

enum class ImageShape {
    Rect = 0,
    RoundedPanel = 1,
    Circle = 2,
    // `sprite` drawn nine-sliced into the rectangle.
    Sliced = 3,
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
    IconClose = 23,
    IconCoin = 24,
    IconCube = 25,
    IconBroom = 26,
};

// Nine-slice art: a mesh drawn in a `size` box (origin bottom-left, y up) and the
// widths of its four borders. Drawn into a rectangle, points inside a border keep
// their distance to that edge (times the canvas scale), points between the borders
// spread over what is left; borders wider than the rectangle shrink together.
struct SlicedSprite {
    Mesh mesh;
    Vector2 size{1.0f, 1.0f};
    float left = 0, bottom = 0, right = 0, top = 0;

    // Where a point of the art lands in `rect` with borders scaled by `k`.
    Vector2 Map(Vector2 p, const Rect& rect, float k) const;
};
using SlicedSpritePtr = std::shared_ptr<const SlicedSprite>;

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
    // The art of the Sliced shape, tinted by `color`.
    SlicedSpritePtr sprite;

    Image() { raycastTarget = true; }
    void Draw(UIDraw& draw, const Rect& rect, Vector2 scale) override;
    void AddLook(LookHash& hash) const override;
};

}  // namespace Engine::UI
