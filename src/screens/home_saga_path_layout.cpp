// The home map's path template: one cell of ten level markers winding upwards,
// joined by dotted trails (gold where the player has been, grey ahead), the start
// sign under level 1 and the box at the top of the map.
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/home_saga_path_layout.h"
#include "screens/saga_map.h"
#include "screens/ui_kit.h"

namespace Tavo {

using namespace UIKit;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::UI::ImageShape;

namespace {
const Color kTrailDone = Color::FromRGBA32(255, 214, 90);
const Color kTrailAhead = Color::FromRGBA32(170, 160, 205);
const Color kLocked = Color::FromRGBA32(146, 136, 186);
const Color kLockedTop = Color::FromRGBA32(176, 166, 212);

// Centre of marker `i` in the path's own space (origin at the path's middle).
Vector2 MarkerPoint(int i) {
    const float h = HomeSagaMap::kPathHeight;
    const float step = h / kMarkersPerPath;
    return {140.0f * std::sin(0.9f * static_cast<float>(i) + 0.4f),
            -h / 2 + step / 2 + step * static_cast<float>(i)};
}

// Dots from `from` to `to` (both relative to `parent`'s centre).
void AddTrail(GameObject* parent, Vector2 from, Vector2 to, Color colour, int dots) {
    for (int k = 0; k < dots; ++k) {
        const float t = (static_cast<float>(k) + 1.0f) / static_cast<float>(dots + 1);
        GameObject* dot = MakeRect("Dot", parent->transform(), {0.5f, 0.5f},
                                   Vector2::LerpUnclamped(from, to, t), {16, 16});
        AddShape(dot, ImageShape::Circle, colour);
    }
}

// The trail owned by marker `i`: up to the next marker, or to the top edge of the
// cell for the last one (the next cell carries on from the same point).
Vector2 NextPoint(int i) {
    if (i + 1 < kMarkersPerPath) return MarkerPoint(i + 1);
    const Vector2 last = MarkerPoint(i);
    const Vector2 first = MarkerPoint(0);
    return {(last.x + first.x) / 2, HomeSagaMap::kPathHeight / 2};
}

GameObject* MakeTrail(GameObject* marker, const char* name, int i, Color colour) {
    GameObject* o = MakeRect(name, marker->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    const Vector2 here = MarkerPoint(i);
    const Vector2 next = NextPoint(i) - here;
    AddTrail(o, {0, 0}, next, colour, i + 1 < kMarkersPerPath ? 3 : 2);
    if (i == 0) {  // from the bottom edge, where the cell below left off
        const Vector2 last = MarkerPoint(kMarkersPerPath - 1);
        const Vector2 edge{(last.x + here.x) / 2, -HomeSagaMap::kPathHeight / 2};
        AddTrail(o, edge - here, {0, 0}, colour, 2);
    }
    return o;
}

GameObject* MakeDisc(GameObject* marker, const char* name, float size, Color colour, Color top,
                     Engine::UI::Text** text, Color ink) {
    GameObject* o = MakeRect(name, marker->transform(), {0.5f, 0.5f}, {0, 0}, {size, size});
    auto* disc = AddShape(o, ImageShape::Circle, colour);
    disc->topColor = top;
    disc->outlineWidth = 4;
    disc->outlineColor = Color::white();
    *text = AddText(MakeStretch("Text", o->transform()), "", size * 0.42f, ink);
    return o;
}

HomeSagaItem* MakeMarker(Engine::Transform* path, int i) {
    GameObject* o = MakeRect("SagaMapItem", path, {0.5f, 0.5f}, MarkerPoint(i), {96, 96});
    auto* item = o->AddComponent<HomeSagaItem>();
    MakeTrail(o, "Line", i, kTrailDone);
    item->groupNextLine = MakeTrail(o, "NextLine", i, kTrailAhead);
    item->groupPreviousLine = MakeTrail(o, "PreviousLine", i, kTrailDone);

    // The passed look is the marker itself; the other looks cover it.
    GameObject* passed = MakeRect("State", o->transform(), {0.5f, 0.5f}, {0, 0}, {84, 84});
    item->imageState = AddShape(passed, ImageShape::Circle, kGreen);
    item->imageState->topColor = kGreenTop;
    item->imageState->outlineWidth = 4;
    item->imageState->outlineColor = Color::white();
    item->textLevel = AddText(MakeStretch("Text", passed->transform()), "", 34);
    // The markers take no taps on the home map; the button keeps no look to grey.
    item->button = o->AddComponent<Engine::UI::Button>();

    item->groupNextLevel = MakeDisc(o, "NextLevel", 86, kLocked, kLockedTop, &item->txtNextLevel,
                                    Color::FromRGBA32(240, 236, 252));
    GameObject* lock =
        MakeRect("Lock", item->groupNextLevel->transform(), {0.5f, 0}, {0, 0}, {30, 30});
    AddShape(lock, ImageShape::IconLock, Color::FromRGBA32(90, 80, 130));
    item->groupCurrentLevel =
        MakeDisc(o, "CurrentLevel", 112, kAccent, kAccentTop, &item->txtCurrentLevel, kInk);
    item->txtCurrentLevel->shadowOffset = 0;
    // The star sits on the disc's rim: hung higher it reaches into the next marker
    // above (its disc and the lock under it) where the path climbs straight up.
    GameObject* pin =
        MakeRect("Pin", item->groupCurrentLevel->transform(), {0.5f, 1}, {0, 0}, {40, 40});
    AddShape(pin, ImageShape::IconStar, Color::white());
    item->groupPreviousLevel = MakeDisc(o, "PreviousLevel", 84, kGreen, kGreenTop,
                                        &item->txtPreviousLevel, Color::white());
    for (GameObject* g : {item->groupNextLine, item->groupPreviousLine, item->groupNextLevel,
                          item->groupCurrentLevel, item->groupPreviousLevel})
        g->SetActive(false);
    return item;
}
}  // namespace

HomeSagaPath* BuildHomeSagaPath(Engine::Transform* parent) {
    GameObject* o = GameObject::Create("SagaPath", parent);
    auto* rt = o->AddComponent<Engine::UI::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, HomeSagaMap::kPathHeight};
    auto* path = o->AddComponent<HomeSagaPath>();
    for (int i = 0; i < kMarkersPerPath; ++i)
        MakeMarker(o->transform(), i);
    path->UpdateListItem();

    // Under level 1: where the path begins.
    GameObject* start = MakeRect("Header", o->transform(), {0.5f, 0}, {0, 20}, {300, 70});
    AddPanel(start, kGreen, kGreenTop, 35, 8)->raycastTarget = false;
    AddText(MakeStretch("Text", start->transform()), "Start", kHeading);
    path->header = start;

    // Over the top of the map: what lies beyond the levels shown.
    GameObject* box = MakeRect("Footer", o->transform(), {0.5f, 1}, {0, 130}, {400, 130});
    AddPanel(box, kPanel, kPanelTop, 30, 10)->raycastTarget = false;
    auto* caption = AddText(MakeStretch("Text", box->transform(), 12), "", kBody);
    caption->wrap = true;
    path->footer = box;
    path->footerText = caption;
    start->SetActive(false);
    box->SetActive(false);
    return path;
}

}  // namespace Tavo
