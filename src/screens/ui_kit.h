#pragma once
// UI kit: the game's palette, type scale and widget builders, so every screen
// shares one look (rounded panels with soft shadows, large touch targets).

#include <string>

#include "engine/math.h"
#include "engine/render_backend.h"
#include "engine/ui/image.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Text;
class RectTransform;
}  // namespace Engine::UI

namespace Tavo::UIKit {

// Palette.
inline const Engine::Color kPanel = Engine::Color::FromRGBA32(72, 58, 150);
inline const Engine::Color kPanelTop = Engine::Color::FromRGBA32(104, 88, 196);
inline const Engine::Color kPanelLight = Engine::Color::FromRGBA32(246, 240, 255);
inline const Engine::Color kAccent = Engine::Color::FromRGBA32(255, 196, 60);
inline const Engine::Color kAccentTop = Engine::Color::FromRGBA32(255, 224, 120);
inline const Engine::Color kGreen = Engine::Color::FromRGBA32(76, 190, 100);
inline const Engine::Color kGreenTop = Engine::Color::FromRGBA32(128, 222, 140);
inline const Engine::Color kRed = Engine::Color::FromRGBA32(232, 84, 96);
inline const Engine::Color kInk = Engine::Color::FromRGBA32(52, 40, 96);
inline const Engine::Color kDim = Engine::Color{0.05f, 0.03f, 0.12f, 0.6f};

// Type scale (canvas units, line height).
inline constexpr float kTitle = 52.0f;
inline constexpr float kHeading = 36.0f;
inline constexpr float kBody = 28.0f;
inline constexpr float kCaption = 22.0f;
// Smallest side of anything the player taps.
inline constexpr float kMinTouch = 64.0f;

Engine::GameObject* MakeObject(const std::string& name, Engine::Transform* parent);
// A child with a RectTransform anchored at `anchor` (pivot at its centre).
Engine::GameObject* MakeRect(const std::string& name, Engine::Transform* parent,
                             Engine::Vector2 anchor, Engine::Vector2 position,
                             Engine::Vector2 size);
// A child that fills its parent (inset).
Engine::GameObject* MakeStretch(const std::string& name, Engine::Transform* parent,
                                float inset = 0.0f);
Engine::UI::Image* AddPanel(Engine::GameObject* o, Engine::Color color, Engine::Color top,
                            float radius, float shadow = 8.0f);
// A popup's full-screen dimming rect ("BlackPanel") under `root`.
Engine::GameObject* AddBackdrop(Engine::Transform* root);
// A popup's title ribbon ("Ribbon", its caption "Title"): a rounded band of `size`
// hung `drop` below the top edge of `panel`. Answers the caption.
Engine::UI::Text* AddRibbon(Engine::Transform* panel, Engine::Vector2 size, float drop,
                            Engine::Color color, Engine::Color top, const std::string& caption);
// The offer card: nine-slice art (a light card with a coloured top band, a soft
// inner edge and studs in the corners) that keeps its corners at any size.
Engine::UI::SlicedSpritePtr CardArt();
// A card image tinted by `tint` (white: as drawn).
Engine::UI::Image* AddCard(Engine::GameObject* o, Engine::Color tint = Engine::Color::white());
Engine::UI::Image* AddShape(Engine::GameObject* o, Engine::UI::ImageShape shape,
                            Engine::Color color);
Engine::UI::Text* AddText(Engine::GameObject* o, const std::string& text, float size,
                          Engine::Color color = Engine::Color::white(),
                          Engine::TextAlign align = Engine::TextAlign::Center);
// A rounded button with a caption or an icon (either may be empty / Rect).
Engine::UI::Button* MakeButton(const std::string& name, Engine::Transform* parent,
                               Engine::Vector2 anchor, Engine::Vector2 position,
                               Engine::Vector2 size, Engine::Color color, Engine::Color top,
                               const std::string& caption,
                               Engine::UI::ImageShape icon = Engine::UI::ImageShape::Rect);

}  // namespace Tavo::UIKit
