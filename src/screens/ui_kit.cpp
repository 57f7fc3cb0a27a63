/*
 * Builds the widgets that screens are assembled from. The Make functions create a child object,
 * while the Add functions attach a graphic to an object that exists already, so a widget is
 * usually a Make call wrapped in an Add call. AddBackdrop, AddRibbon and MakeButton combine these
 * steps into larger pieces. Card images share one sprite from CardArt and differ by their tint.
 */
#include "screens/ui_kit.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Tavo::UIKit {

using Engine::GameObject;
using Engine::UI::RectTransform;

GameObject* MakeObject(const std::string& name, Engine::Transform* parent) {
    return GameObject::Create(name, parent);
}

GameObject* MakeRect(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor,
                     Engine::Vector2 position, Engine::Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->SetAnchored(anchor, position, size);
    return o;
}

GameObject* MakeStretch(const std::string& name, Engine::Transform* parent, float inset) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->SetStretch(inset, inset, inset, inset);
    return o;
}

Engine::UI::Image* AddPanel(GameObject* o, Engine::Color color, Engine::Color top, float radius,
                            float shadow) {
    auto* img = o->AddComponent<Engine::UI::Image>();
    img->shape = Engine::UI::ImageShape::RoundedPanel;
    img->color = color;
    img->topColor = top;
    img->cornerRadius = radius;
    img->shadowOffset = shadow;
    return img;
}

GameObject* AddBackdrop(Engine::Transform* root) {
    GameObject* dim = MakeStretch("BlackPanel", root);
    // AddPanel sets the rounded shape, so it is replaced afterwards with a plain rect that reaches
    // into the screen corners.
    AddPanel(dim, kDim, Engine::Color::clear(), 0, 0)->shape = Engine::UI::ImageShape::Rect;
    return dim;
}

Engine::UI::Text* AddRibbon(Engine::Transform* panel, Engine::Vector2 size, float drop,
                            Engine::Color color, Engine::Color top, const std::string& caption) {
    // Anchored to the middle of the panel's top edge, with `drop` measured to the ribbon's centre:
    // a drop of 20 puts the centre 20 units below the edge.
    GameObject* ribbon = MakeRect("Ribbon", panel, {0.5f, 1}, {0, -drop}, size);
    AddPanel(ribbon, color, top, 30, 6);
    return AddText(MakeStretch("Title", ribbon->transform()), caption, kHeading);
}

Engine::UI::SlicedSpritePtr CardArt() {
    // Built on the first call and shared by every card afterwards, so a change made to this sprite
    // would show on all of them.
    static const Engine::UI::SlicedSpritePtr art = [] {
        using namespace Engine::MeshBuilder;
        auto a = std::make_shared<Engine::UI::SlicedSprite>();
        a->size = {120, 120};
        // On the 120 by 120 art these borders leave a middle of 40 by 36 to stretch. The top
        // border starts at y 76 and the band spans 82 to 114. The studs, of radius 5 and centred
        // 16 from the sides, lie inside the corners; moving any of these past a border would
        // distort it on resized cards.
        a->left = a->right = a->bottom = 40;
        a->top = 44;
        Engine::Mesh& m = a->mesh;
        const Engine::Vector2 c{60, 60};
        RoundedRect(m, {60, 57}, {120, 114}, 30, Engine::Color{0, 0, 0, 0.22f},
                    Engine::Color{0, 0, 0, 0.0f}, 6);  // soft shadow below
        RoundedRect(m, c, {116, 116}, 28, kPanelLight, Engine::Color::FromRGBA32(226, 216, 246), 6);
        // The top band sits wholly inside the top border, so it keeps its height.
        RoundedRect(m, {60, 98}, {108, 32}, 14, kPanelTop, kPanel, 6);
        for (float x : {16.0f, 104.0f})
            for (float y : {16.0f, 98.0f})
                Circle(m, {x, y}, 5, Engine::Color::FromRGBA32(255, 224, 120), 10);
        return a;
    }();
    return art;
}

Engine::UI::Image* AddCard(GameObject* o, Engine::Color tint) {
    auto* img = o->AddComponent<Engine::UI::Image>();
    img->shape = Engine::UI::ImageShape::Sliced;
    img->sprite = CardArt();
    img->color = tint;
    return img;
}

Engine::UI::Image* AddShape(GameObject* o, Engine::UI::ImageShape shape, Engine::Color color) {
    auto* img = o->AddComponent<Engine::UI::Image>();
    img->shape = shape;
    img->color = color;
    // Shapes take no taps, so an icon laid over a button does not catch the touch meant for the
    // button.
    img->raycastTarget = false;
    return img;
}

Engine::UI::Text* AddText(GameObject* o, const std::string& text, float size, Engine::Color color,
                          Engine::TextAlign align) {
    auto* t = o->AddComponent<Engine::UI::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // Text from kBody (28) upwards gets a shadow of 2; kCaption (22) gets none.
    t->shadowOffset = size >= kBody ? 2.0f : 0.0f;
    return t;
}

Engine::UI::Button* MakeButton(const std::string& name, Engine::Transform* parent,
                               Engine::Vector2 anchor, Engine::Vector2 position,
                               Engine::Vector2 size, Engine::Color color, Engine::Color top,
                               const std::string& caption, Engine::UI::ImageShape icon) {
    GameObject* o = MakeRect(name, parent, anchor, position, size);
    // The corner radius follows the shorter side: a 200 by 80 button gets a radius of 24, and its
    // icon, if there is one, is 48 units square.
    auto* img = AddPanel(o, color, top, std::min(size.x, size.y) * 0.3f, 6.0f);
    auto* b = o->AddComponent<Engine::UI::Button>();
    b->targetGraphic = img;
    // Rect, the default argument, stands for no icon, so a plain rectangle cannot be asked for as
    // one.
    if (icon != Engine::UI::ImageShape::Rect) {
        float s = std::min(size.x, size.y) * 0.6f;
        AddShape(MakeRect("Icon", o->transform(), {0.5f, 0.5f}, {0, 0}, {s, s}), icon,
                 Engine::Color::white());
    }
    // The caption takes 45% of the height up to kHeading: a height of 64 gives 28.8, and from 80
    // upwards it stays at 36.
    if (!caption.empty())
        AddText(MakeStretch("Caption", o->transform()), caption,
                std::min(kHeading, size.y * 0.45f));
    return b;
}

}  // namespace Tavo::UIKit
